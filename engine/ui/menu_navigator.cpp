/*
 * Moves a focus among a panel's buttons and lets one navigator at a time act on the menu commands.
 * Enabled and Disabled keep a shared list from which Top picks the latest opened. Each frame the
 * top navigator repairs its focus, handles the commands and then places the highlight, while the
 * others hide theirs. Reachable buttons are gathered anew for every use, because panels and locks
 * can change between uses.
 */
#include "engine/ui/menu_navigator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace tc {

TC_REGISTER_COMPONENT(MenuNavigator);

namespace {

// The open navigators, oldest first. A navigator leaves when it is disabled, deactivated or
// destroyed, so the list holds only live ones.
std::vector<MenuNavigator*>& Open() {
  static std::vector<MenuNavigator*> open;
  return open;
}

uint64_t& NextOrder() {
  static uint64_t order = 0;
  return order;
}

void Collect(SceneObject& o, std::vector<Button*>& out) {
  // An inactive object ends the descent, so its whole subtree is left out. Taking an object's
  // buttons before its children's gives the order in which EnsureFocus picks its fallback.
  if (!o.activeInHierarchy()) return;
  for (Button* b : o.GetComponents<Button>()) out.push_back(b);
  for (SceneObject* child : o.children()) Collect(*child, out);
}

}  // namespace

void MenuNavigator::Enabled() {
  openedFrame_ = Time::frameCount;
  // The number grows with every opening, so a panel that is closed and opened again comes out on
  // top.
  openOrder_ = ++NextOrder();
  // Erasing first keeps this navigator in the list at most once.
  std::erase(Open(), this);
  Open().push_back(this);
}

void MenuNavigator::Disabled() {
  std::erase(Open(), this);
  if (SceneObject* h = highlight.Get()) h->SetActive(false);
}

void MenuNavigator::Destroyed() { std::erase(Open(), this); }

MenuNavigator* MenuNavigator::Top() {
  MenuNavigator* top = nullptr;
  for (MenuNavigator* n : Open())
    if (n->IsActiveAndEnabled() && !n->IsMarkedForDestroy() && (!top || n->openOrder_ > top->openOrder_)) top = n;
  return top;
}

std::vector<Button*> MenuNavigator::Reachable() const {
  std::vector<Button*> all;
  Collect(object(), all);
  const UiSystem& ui = world().System<UiSystem>();
  std::vector<Button*> out;
  for (Button* b : all)
    if (ui.Reachable(*b)) out.push_back(b);
  return out;
}

bool MenuNavigator::Focus(Button* button) {
  if (!button) return false;
  const std::vector<Button*> reachable = Reachable();
  // A refused button leaves the earlier focus as it was.
  if (std::find(reachable.begin(), reachable.end(), button) == reachable.end()) return false;
  focused = button;
  return true;
}

void MenuNavigator::FocusPath(std::string path) {
  // A leading '/' searches the world, other paths start at this object. A path that finds nothing
  // ends as null, which Focus turns down.
  SceneObject* o = path.empty() ? nullptr : (path.front() == '/' ? world().FindPath(path) : object().Find(path));
  Focus(o ? o->GetComponent<Button>() : nullptr);
}

void MenuNavigator::EnsureFocus() {
  const std::vector<Button*> reachable = Reachable();
  // A focus that can still be reached is kept; otherwise firstSelected is tried, then the first
  // reachable button. With none left the focus becomes null, which Move and Press check for.
  if (Button* f = focused.Get(); f && std::find(reachable.begin(), reachable.end(), f) != reachable.end()) return;
  Button* first = firstSelected.Get();
  if (first && std::find(reachable.begin(), reachable.end(), first) != reachable.end()) focused = first;
  else focused = reachable.empty() ? nullptr : reachable.front();
}

void MenuNavigator::Move(float dx, float dy) {
  EnsureFocus();
  Button* from = focused.Get();
  if (!from) return;
  const UiSystem& ui = world().System<UiSystem>();
  Vec2 origin;
  if (!ui.ScreenCenterOf(from->object(), origin)) return;
  // The nearest button ahead wins; one off to the side counts as twice as far.
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : Reachable()) {
    if (b == from) continue;
    Vec2 c;
    if (!ui.ScreenCenterOf(b->object(), c)) continue;
    const Vec2 v = c - origin;
    const float along = v.x * dx + v.y * dy;
    // Buttons behind, level with or at most one pixel ahead of the focused one are no candidates.
    if (along <= 1) continue;
    const float aside = std::fabs(v.x * dy - v.y * dx);
    // Moving right, a button at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 = 120,
    // so the first wins although it is farther away. On equal scores the earlier button in tree
    // order stays.
    const float score = along + 2 * aside;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) focused = best;
}

void MenuNavigator::SetListening(bool on) {
  // Only the change from off to on restarts the wait, so calling this repeatedly with true does
  // not keep swallowing keys.
  if (on && !listening_) openedFrame_ = Time::frameCount;
  listening_ = on;
}

void MenuNavigator::Press() {
  EnsureFocus();
  if (Button* b = focused.Get()) b->Click();
}

void MenuNavigator::Back() {
  // Copied: a call may close this panel.
  std::vector<BoundCall> calls = backCalls;
  // Tested before each call, so the remaining calls are dropped once one of them has destroyed
  // this panel's object.
  Ref<SceneObject> self(&object());
  for (const BoundCall& c : calls) {
    if (!self) break;
    InvokeBoundCall(c, *self);
  }
}

void MenuNavigator::Frame() {
  if (Top() != this) {
    if (SceneObject* h = highlight.Get(); h && h->activeSelf()) h->SetActive(false);
    return;
  }
  EnsureFocus();
  if (listening_ && Time::frameCount != openedFrame_) {
    const Input& input = world().System<Input>();
    // At most one move per frame, with up tested first. Submit comes after it and so presses the
    // newly focused button; when submit and back arrive together, submit wins.
    if (input.CommandPressed("uiUp")) Move(0, -1);
    else if (input.CommandPressed("uiDown")) Move(0, 1);
    else if (input.CommandPressed("uiLeft")) Move(-1, 0);
    else if (input.CommandPressed("uiRight")) Move(1, 0);
    if (input.CommandPressed("submit")) Press();
    else if (input.CommandPressed("back")) Back();
  }
  // Press or Back may have closed this panel, and placing the frame then would show again the
  // highlight that Disabled has just hidden.
  if (IsActiveAndEnabled()) PlaceHighlight();
}

void MenuNavigator::PlaceHighlight() {
  SceneObject* h = highlight.Get();
  if (!h) return;
  EnsureFocus();
  Button* f = focused.Get();
  RectTransform* rt = h->GetComponent<RectTransform>();
  const UiSystem& ui = world().System<UiSystem>();
  UiNode target, parent;
  // Without a target, or without a parent node to measure from, the frame is hidden rather than
  // left around an old button.
  if (!f || !rt || !h->parent() || !ui.NodeOf(f->object(), target) || !ui.NodeOf(*h->parent(), parent)) {
    if (h->activeSelf()) h->SetActive(false);
    return;
  }
  // Anchored at the parent's lower-left corner, so the frame's position is the button's centre
  // measured from there (the panels are never turned).
  const Vec2 corner = parent.toCanvas.Apply(parent.min);
  // Equal anchors span nothing, so sizeDelta below is the frame's full size: a 200 by 50 button
  // with padding 8 gets 216 by 66.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = target.CenterInCanvas() - corner;
  const Vec2 size = target.size();
  rt->sizeDelta = {size.x + 2 * highlightPadding, size.y + 2 * highlightPadding};
  if (!h->activeSelf()) h->SetActive(true);
}

}  // namespace tc
