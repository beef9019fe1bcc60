/*
 * Turns pointer events into clicks and a held on-screen control. A press holds the control; a
 * release lets it go and, if still over the button, runs Click, which raises OnClick before the
 * bound calls.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/graphic.h"

namespace tc {

TC_REGISTER_COMPONENT(Button);

// Only reports: a call that fails the check stays in the list and is tried again by each click.
void Button::Created() {
  for (size_t i = 0; i < onClick.size(); ++i) {
    std::string why;
    if (!CheckBoundCall(onClick[i], object(), &why))
      Log::Error("{}: Button onClick[{}] cannot be made: {}", object().Path(), i, why);
  }
}

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  // The object keeps this answer until its components change.
  return object().GetComponent<Graphic>();
}

void Button::Frame() {
  // Disabled wins over pressed. The tint is rewritten every frame, so a value set elsewhere does
  // not last.
  if (Graphic* g = Target()) g->tint = !IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

void Button::Click() {
  if (!IsInteractable()) return;
  ++clickCount;
  OnClick.Raise();
  // Copied: a call may change this button's list (or destroy the button).
  std::vector<BoundCall> calls = onClick;
  Ref<SceneObject> self(&object());
  for (const BoundCall& c : calls) {
    // Tested before each call, so the remaining calls are dropped once the object is gone.
    if (!self) break;
    InvokeBoundCall(c, *self);
  }
}

void Button::HoldScreenButton(bool down) {
  if (screenButton.empty()) return;
  world().System<Input>().SetScreenButton(screenButton, down);
}

void Button::PointerPress(const UiPointer& p) {
  (void)p;
  HoldScreenButton(true);
}

void Button::PointerRelease(const UiPointer& p, bool over) {
  (void)p;
  // Let go wherever the release happens, and before the calls run.
  HoldScreenButton(false);
  if (over) Click();
}

void Button::PointerCancel() { HoldScreenButton(false); }

}  // namespace tc
