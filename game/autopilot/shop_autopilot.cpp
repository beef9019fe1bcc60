#include "game/autopilot/shop_autopilot.h"

#include <charconv>
#include <string_view>

#include "engine/core/launch_options.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_item_view_short.h"

namespace tc {

TC_REGISTER_COMPONENT(MenuAutopilot);
TC_REGISTER_COMPONENT(ShopAutopilot);

namespace {

bool Pressable(const Button* b) { return b && b->object().activeInHierarchy() && b->IsInteractable(); }

// A number as the screen writes it ("1500"); -1 for anything else ("Max Level", "").
int ShownNumber(const Text* t) {
  if (!t) return -1;
  int value = -1;
  const std::string& s = t->text;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
  return err == std::errc() && end == s.data() + s.size() ? value : -1;
}

}  // namespace

void MenuAutopilot::Frame() {
  if (pressed_ || !LaunchOptions::autopilot) return;
  Button* b = press.Get();
  if (!Pressable(b)) {
    seen_ = 0;
    return;
  }
  seen_ += Time::realFrameTime;
  if (seen_ < delay) return;
  pressed_ = true;
  // From here on the game is played through the menus: runs end in the shop, not in a restart.
  world().System<AutopilotSession>().throughShop = true;
  b->Click();
}

void ShopAutopilot::FirstFrame() {
  if (!LaunchOptions::autopilot) return;
  world().System<AutopilotSession>().throughShop = true;
  wait_ = firstLook;
}

int ShopAutopilot::Balance() const { return ShownNumber(creditsText.Get()); }

void ShopAutopilot::Press(Button* button) {
  if (Pressable(button)) button->Click();
}

bool ShopAutopilot::ShowTab(int tab) {
  TabSwitcher* strip = tabs.Get();
  if (!strip || tab < 0 || static_cast<size_t>(tab) >= strip->tabs.size()) return false;
  Image* image = strip->tabs[static_cast<size_t>(tab)].Get();
  Button* b = image ? image->GetComponent<Button>() : nullptr;
  if (!Pressable(b)) return false;
  b->Click();
  return true;
}

std::vector<ShopAutopilot::Offer> ShopAutopilot::OffersOnScreen(int tab) const {
  std::vector<Offer> out;
  TabSwitcher* strip = tabs.Get();
  if (!strip || tab < 0 || static_cast<size_t>(tab) >= strip->panels.size()) return out;
  SceneObject* panel = strip->panels[static_cast<size_t>(tab)].Get();
  if (!panel || !panel->activeInHierarchy()) return out;
  std::vector<ShopItemViewShort*> rows;
  panel->GetComponentsInChildren<ShopItemViewShort>(rows);
  for (ShopItemViewShort* row : rows) {
    const ShopItem* card = row->item.Get();
    const Text* status = card ? card->statusText.Get() : nullptr;
    const std::string_view state = status ? std::string_view(status->text) : std::string_view();
    const int price = ShownNumber(row->priceText.Get());
    if (price < 0) continue;  // at the top level
    if (state == ShopItem::kUnlock) {
      // A new part: its card's button opens the details with the unlock.
      Button* choose = status->object().GetComponentInParent<Button>();
      if (Pressable(choose)) out.push_back({tab, price, choose, true});
    } else if (state == ShopItem::kEquipped || state.empty()) {
      // The worn part's next level, or an upgrade that every hero has.
      if (Button* buy = row->buyButton.Get(); Pressable(buy)) out.push_back({tab, price, buy, false});
    }
  }
  return out;
}

void ShopAutopilot::Frame() {
  if (!LaunchOptions::autopilot || step_ == Step::Done) return;
  wait_ -= Time::realFrameTime;
  if (wait_ > 0) return;
  wait_ = lookTime;
  switch (step_) {
    case Step::Wait:
      offers_.clear();
      looked_ = 0;
      step_ = purchases < maxPurchases ? Step::Look : Step::Start;
      if (step_ == Step::Look && !usefulTabs.empty()) ShowTab(usefulTabs[0]);
      break;
    case Step::Look: {
      if (looked_ < usefulTabs.size()) {
        for (const Offer& o : OffersOnScreen(usefulTabs[looked_])) offers_.push_back(o);
        if (++looked_ < usefulTabs.size()) {
          ShowTab(usefulTabs[looked_]);
          break;
        }
      }
      step_ = Step::Choose;
      [[fallthrough]];
    }
    case Step::Choose: {
      const int balance = Balance();
      const Offer* best = nullptr;
      for (const Offer& o : offers_)
        if (o.price <= balance && (!best || o.price < best->price)) best = &o;
      if (!best) {
        step_ = Step::Start;
        break;
      }
      chosen_ = *best;
      ShowTab(chosen_.tab);
      step_ = Step::PressOffer;
      break;
    }
    case Step::PressOffer: {
      // The offer's button as it was read: looked up again on the shown panel, since a tab
      // switch may have happened in between.
      bool found = false;
      for (const Offer& o : OffersOnScreen(chosen_.tab))
        if (o.button == chosen_.button) found = true;
      if (!found) {
        step_ = Step::Wait;
        break;
      }
      Press(chosen_.button);
      step_ = chosen_.unlock ? Step::ConfirmUnlock : Step::Wait;
      if (!chosen_.unlock) ++purchases;
      break;
    }
    case Step::ConfirmUnlock:
      if (ShopItemView* view = detail.Get()) {
        Press(view->buyButton.Get());
        // A refused unlock leaves the details open; close them like a player would.
        if (view->object().activeSelf()) view->Close();
      }
      ++purchases;
      step_ = Step::Wait;
      break;
    case Step::Start:
      if (Button* start = startButton.Get(); Pressable(start)) {
        start->Click();
        step_ = Step::Done;
      }
      break;
    case Step::Done:
      break;
  }
}

}  // namespace tc
