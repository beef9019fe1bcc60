#pragma once
// Keyboard and gamepad control of a menu panel: a visible focus that the arrows, the d-pad or the
// stick move between its buttons, Enter or A to press, Escape or B to go back.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/bound_call.h"

namespace tc {

class Button;
class SceneObject;

/// On a panel's root. Of the navigators that are active, only the one opened last hears the
/// keys, so a settings panel over the pause panel takes them until it closes. Keys of the frame
/// in which a navigator opens are left to whatever opened it (the Escape that paused the run does
/// not also resume it). The focus goes only to buttons a press could reach: shown, interactable
/// and not covered by a lock or another panel.
class MenuNavigator : public Component {
  TC_COMPONENT(MenuNavigator, Component)
  /// Focused when the panel opens, while it can be reached; else the first button that can.
  Ref<Button> firstSelected;
  /// Made on Escape / B ("back"); none: the key does nothing here.
  std::vector<BoundCall> backCalls;
  /// The focus frame, a child of this panel drawn over the focused button; moved and sized here.
  Ref<SceneObject> highlight;
  /// Pixels the frame stands out around the button on each side.
  float highlightPadding = 8;
  /// The button with the focus (read by probes and tests).
  Ref<Button> focused;

  template <class D>
  static void Describe(D& d) {
    d.Field("firstSelected", &MenuNavigator::firstSelected);
    d.Field("backCalls", &MenuNavigator::backCalls);
    d.Field("highlight", &MenuNavigator::highlight);
    d.Field("highlightPadding", &MenuNavigator::highlightPadding);
    d.Field("focused", &MenuNavigator::focused);
    d.Method("Focus", &MenuNavigator::FocusPath);
  }

  /// Joins the open navigators; its keys start counting from the next frame.
  void Enabled() override;
  void Disabled() override;
  void Destroyed() override;
  /// Reads the menu commands ("uiUp", "uiDown", "uiLeft", "uiRight", "submit", "back") when it
  /// is the navigator on top, then places the focus frame.
  void Frame() override;

  /// The navigator that hears the keys now, or null.
  static MenuNavigator* Top();
  /// Gives the focus to `button` when it can be reached.
  bool Focus(Button* button);
  /// Moves the focus to the nearest reachable button in a direction (screen pixels, y down).
  void Move(float dx, float dy);
  /// Presses the focused button, as Enter does.
  void Press();
  /// Makes the back calls, as Escape does.
  void Back();
  /// While false the navigator stays on top but ignores the keys (a settings row waiting for the
  /// key to bind); turned back on, it ignores that frame's keys too.
  void SetListening(bool on);
  /// Every button of this panel a press could reach now, in tree order.
  std::vector<Button*> Reachable() const;

 private:
  void FocusPath(std::string path);
  void EnsureFocus();
  void PlaceHighlight();
  long openedFrame_ = -1;
  bool listening_ = true;
  uint64_t openOrder_ = 0;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
