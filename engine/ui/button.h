#pragma once
// A pressable button whose click makes calls bound in data.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/bound_call.h"
#include "engine/ui/selectable.h"

namespace tc {

class Graphic;

/// Clicked by a press and release over it while interactable. A click raises OnClick and then
/// makes every call of onClick in order. While pressed it also holds the on-screen control
/// `screenButton` of the input service, so commands can be bound to it.
class Button : public Selectable {
  TC_COMPONENT(Button, Selectable)
  /// Tinted by the button's state; empty: the graphic on the button's own object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  std::string screenButton;
  std::vector<BoundCall> onClick;
  int clickCount = 0;  // clicks so far, for probes

  template <class D>
  static void Describe(D& d) {
    Selectable::Describe(d);
    d.Field("targetGraphic", &Button::targetGraphic);
    d.Field("normalColor", &Button::normalColor);
    d.Field("pressedColor", &Button::pressedColor);
    d.Field("disabledColor", &Button::disabledColor);
    d.Field("screenButton", &Button::screenButton);
    d.Field("onClick", &Button::onClick);
    d.Field("clickCount", &Button::clickCount);
    d.Method("Click", &Button::Click);
  }

  /// Raised by every click, before the bound calls.
  Event<> OnClick;

  /// A click, as if pressed and released over the button; nothing while not interactable.
  void Click();

  /// Checks the bound calls once the scene exists and logs any that cannot be made.
  void Created() override;
  /// Shows the state on the target graphic.
  void Frame() override;
  void PointerPress(const UiPointer& p) override;
  void PointerRelease(const UiPointer& p, bool over) override;
  void PointerCancel() override;

 private:
  Graphic* Target() const;
  void HoldScreenButton(bool down);
};

}  // namespace tc
