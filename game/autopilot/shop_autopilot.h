#pragma once
// The autopilot's part between runs: the menu's play button, and the shop, where it spends its
// credits as a sensible player would before it starts the next run.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace tc {

class Button;
class Text;
class TabSwitcher;
class ShopItemView;

/// Whether this session's autopilot goes through the menus and the shop between runs (it was
/// started at the menu or in the shop) rather than restarting the run from its results.
class AutopilotSession : public WorldSystem {
 public:
  explicit AutopilotSession(World& world) { (void)world; }
  bool throughShop = false;
};

/// In a menu, with --autopilot: presses `press` once it has been on screen for `delay` real
/// seconds, as a player choosing to play.
class MenuAutopilot : public Component {
  TC_COMPONENT(MenuAutopilot, Component)
  Ref<Button> press;
  float delay = 1.0f;  // real seconds

  template <class D>
  static void Describe(D& d) {
    d.Field("press", &MenuAutopilot::press);
    d.Field("delay", &MenuAutopilot::delay);
  }

  void Frame() override;

 private:
  float seen_ = 0;
  bool pressed_ = false;
};

/// In the shop, with --autopilot: looks through the useful tabs (the parts and the upgrades;
/// skins and patterns only change the look), buys the cheapest upgrade of an equipped part, of
/// the hit points or the unlock of a new part that the shown balance covers, and again while
/// one is affordable; then presses START. It reads the screen: the balance, the cards' states
/// and the prices on their buttons.
class ShopAutopilot : public Component {
  TC_COMPONENT(ShopAutopilot, Component)
  Ref<TabSwitcher> tabs;
  std::vector<int> usefulTabs{0, 1, 2, 3, 4};
  Ref<Text> creditsText;
  Ref<ShopItemView> detail;  // an unlock is bought from the details
  Ref<Button> startButton;
  float lookTime = 0.25f;   // real seconds between two presses, as a person's pace
  float firstLook = 1.0f;   // real seconds before the first press (the screen fades in)
  int maxPurchases = 30;    // per visit

  int purchases = 0;  // bought in this visit

  template <class D>
  static void Describe(D& d) {
    d.Field("tabs", &ShopAutopilot::tabs);
    d.Field("usefulTabs", &ShopAutopilot::usefulTabs);
    d.Field("creditsText", &ShopAutopilot::creditsText);
    d.Field("detail", &ShopAutopilot::detail);
    d.Field("startButton", &ShopAutopilot::startButton);
    d.Field("lookTime", &ShopAutopilot::lookTime);
    d.Field("firstLook", &ShopAutopilot::firstLook);
    d.Field("maxPurchases", &ShopAutopilot::maxPurchases);
    d.Field("purchases", &ShopAutopilot::purchases);
  }

  void FirstFrame() override;
  void Frame() override;

  /// One thing on screen worth buying: the button that buys it and what it costs.
  struct Offer {
    int tab = -1;
    int price = 0;
    Button* button = nullptr;
    bool unlock = false;  // pressed to open the details, whose buy button completes it
  };
  /// The offers shown on the panel of tab `tab` (which must be the shown one).
  std::vector<Offer> OffersOnScreen(int tab) const;

 private:
  enum class Step { Wait, Look, Choose, PressOffer, ConfirmUnlock, Start, Done };
  void Press(Button* button);
  bool ShowTab(int tab);
  int Balance() const;

  Step step_ = Step::Wait;
  float wait_ = 0;
  size_t looked_ = 0;  // index into usefulTabs of the tab being read
  std::vector<Offer> offers_;
  Offer chosen_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/shop/shop_item_view.h"
#include "game/shop/tab_switcher.h"
