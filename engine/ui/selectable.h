#pragma once
// Base of widgets that take the pointer: buttons and the joystick.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tc {

class UIGroup;

/// A pointer as a widget sees it: logical screen pixels (y down) and canvas pixels (y up).
struct UiPointer {
  int id = 0;
  Vec2 screen;
  Vec2 canvas;
};

/// A widget that can be pressed. The interface system sends a press to the nearest selectable
/// at or above the graphic that was hit, then that pointer's drags and its release.
class Selectable : public Component {
  TC_COMPONENT(Selectable, Component)
  bool interactable = true;

  template <class D>
  static void Describe(D& d) {
    d.Field("interactable", &Selectable::interactable);
    d.Method("SetInteractable", &Selectable::SetInteractable);
  }

  void SetInteractable(bool on);
  /// Its own switch, active and enabled, and every group above allowing interaction.
  bool IsInteractable() const;
  bool IsPressed() const { return pressedBy_ >= 0; }

  /// A press began on this widget (only while interactable).
  virtual void PointerPress(const UiPointer& p) { (void)p; }
  /// The pressing pointer moved.
  virtual void PointerDrag(const UiPointer& p) { (void)p; }
  /// The pressing pointer was released; `over` tells whether it is still over this widget.
  virtual void PointerRelease(const UiPointer& p, bool over) {
    (void)p;
    (void)over;
  }
  /// The press ended without a release (the widget became inactive, input was lost).
  virtual void PointerCancel() {}

  // Used by the interface system.
  void BeginPress(const UiPointer& p);
  void EndPress(const UiPointer& p, bool over);
  void CancelPress();

  /// A widget that stops being active and enabled loses its press.
  void Disabled() override;

 private:
  int pressedBy_ = -1;
  // The groups on this object and above it, nearest first, kept until a group comes or goes
  // or an object changes parent.
  mutable std::vector<Ref<UIGroup>> groups_;
  mutable uint64_t groupsRoster_ = ~0ull;
  mutable uint64_t groupsHierarchy_ = ~0ull;
};

}  // namespace tc
