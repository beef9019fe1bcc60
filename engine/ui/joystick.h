#pragma once
// The on-screen joystick: reports the drag direction as an angle clockwise from up.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/bound_call.h"
#include "engine/ui/selectable.h"

namespace tc {

class RectTransform;

/// While pressed, `dragged` is set and `angle` is the direction from the joystick's centre to
/// the pointer in degrees clockwise from straight up, from 0 up to but excluding 360 (90 right,
/// 180 down, 270 left). Every frame while dragged beyond the dead zone it raises OnMove(angle)
/// and makes the onMove calls with the angle as their argument; on release it clears `dragged`
/// and makes the onRelease calls. The knob (`handle`) follows the pointer within `handleRange`.
class Joystick : public Selectable {
  TC_COMPONENT(Joystick, Selectable)
  Ref<RectTransform> handle;
  float handleRange = 1;   // fraction of the joystick's half-size the knob may travel
  float deadZone = 0.15f;  // fraction of full travel in which no direction is reported
  /// Input on-screen axes fed with the direction (x right, y down, each -1..1); empty: none.
  std::string screenAxisX;
  std::string screenAxisY;
  std::vector<BoundCall> onMove;
  std::vector<BoundCall> onRelease;
  float angle = 0;
  bool dragged = false;
  Vec2 direction;  // -1..1 each way, y up; zero inside the dead zone

  template <class D>
  static void Describe(D& d) {
    Selectable::Describe(d);
    d.Field("handle", &Joystick::handle);
    d.Field("handleRange", &Joystick::handleRange);
    d.Field("deadZone", &Joystick::deadZone);
    d.Field("screenAxisX", &Joystick::screenAxisX);
    d.Field("screenAxisY", &Joystick::screenAxisY);
    d.Field("onMove", &Joystick::onMove);
    d.Field("onRelease", &Joystick::onRelease);
    d.Field("angle", &Joystick::angle);
    d.Field("dragged", &Joystick::dragged);
    d.Field("direction", &Joystick::direction);
  }

  /// Raised every frame while dragged beyond the dead zone, with the angle in degrees.
  Event<float> OnMove;
  /// Raised when the drag ends.
  Event<> OnRelease;

  /// Degrees clockwise from up of an offset (canvas pixels, y up): the unsigned angle from up,
  /// replaced by 360 minus it when the offset points left. 0 for no offset; always below 360.
  static float AngleOf(Vec2 offset);
  /// Points the joystick as a drag to `offset` pixels from its centre would (tests and scripts).
  void DragTo(Vec2 offset);
  void Release();

  /// Checks the bound calls once the scene exists and logs any that cannot be made.
  void Created() override;
  /// Raises OnMove and makes the onMove calls while dragged beyond the dead zone.
  void Frame() override;
  void PointerPress(const UiPointer& p) override;
  void PointerDrag(const UiPointer& p) override;
  void PointerRelease(const UiPointer& p, bool over) override;
  void PointerCancel() override;

 private:
  float Radius() const;
  void SetAxes(Vec2 dir);
  Vec2 handleHome_;
  bool homeKnown_ = false;
};

}  // namespace tc
