/*
 * Turns pointer positions into an angle, a direction and a knob position. Press and drag both lead
 * to DragTo, which updates that state and the input axes; Frame does the reporting, so a pointer
 * held still keeps raising OnMove. Release and cancel share one path, which resets the knob and
 * axes before OnRelease and the bound calls run.
 */
#include "engine/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace tc {

TC_REGISTER_COMPONENT(Joystick);

float Joystick::AngleOf(Vec2 offset) {
  float len = offset.Length();
  if (len <= 0) return 0;
  // Rounding could take the quotient just past 1, where acos returns NaN.
  float cosUp = Clamp(offset.y / len, -1.0f, 1.0f);
  float a = std::acos(cosUp) * kRadToDeg;
  // acos covers 0 to 180 only, so the left half is mirrored: an offset of (-1, 0) gives 90 and
  // becomes 270.
  if (offset.x < 0) a = 360 - a;
  // Rounding can leave 360 for a drag a hair left of straight up; that is up.
  return a >= 360 ? 0 : a;
}

void Joystick::Created() {
  // onMove is checked with a Float argument because Frame passes the angle; onRelease calls get
  // none.
  for (size_t i = 0; i < onMove.size(); ++i) {
    std::string why;
    if (!CheckBoundCall(onMove[i], object(), &why, ArgKind::Float))
      Log::Error("{}: Joystick onMove[{}] cannot be made: {}", object().Path(), i, why);
  }
  for (size_t i = 0; i < onRelease.size(); ++i) {
    std::string why;
    if (!CheckBoundCall(onRelease[i], object(), &why))
      Log::Error("{}: Joystick onRelease[{}] cannot be made: {}", object().Path(), i, why);
  }
}

float Joystick::Radius() const {
  // Each later source overrides the earlier one: 50, then sizeDelta, then the laid-out rectangle,
  // which also accounts for stretched anchors.
  float r = 50;
  if (auto* rt = object().GetComponent<RectTransform>()) r = std::min(rt->sizeDelta.x, rt->sizeDelta.y) * 0.5f;
  if (auto* ui = world().FindSystem<UiSystem>()) {
    UiNode n;
    if (ui->NodeOf(object(), n)) r = std::min(n.max.x - n.min.x, n.max.y - n.min.y) * 0.5f;
  }
  // At least 1, because DragTo divides by the result.
  return std::max(r * std::max(handleRange, 0.01f), 1.0f);
}

void Joystick::SetAxes(Vec2 dir) {
  if (screenAxisX.empty() && screenAxisY.empty()) return;
  Input& in = world().System<Input>();
  if (!screenAxisX.empty()) in.SetScreenAxis(screenAxisX, dir.x);
  // The direction has y up and the screen axis y down, hence the sign.
  if (!screenAxisY.empty()) in.SetScreenAxis(screenAxisY, -dir.y);
}

void Joystick::DragTo(Vec2 offset) {
  const float r = Radius();
  Vec2 clamped = offset.Length() > r ? offset.Normalized() * r : offset;
  dragged = true;
  angle = AngleOf(offset);
  // With radius 50 an offset of (5, 0) is travel 0.1, inside the default dead zone: direction
  // stays zero, although the angle and the knob still follow.
  float travel = clamped.Length() / r;
  direction = travel > deadZone ? clamped / r : Vec2{};
  if (RectTransform* h = handle.Get()) {
    // The rest position is taken once, before the knob first moves, so offsets from later drags do
    // not add up.
    if (!homeKnown_) {
      handleHome_ = h->anchoredPosition;
      homeKnown_ = true;
    }
    h->anchoredPosition = handleHome_ + clamped;
  }
  SetAxes(direction);
}

void Joystick::Release() {
  // A second release without a new drag does nothing, so the calls are not repeated.
  if (!dragged) return;
  dragged = false;
  direction = {};
  if (RectTransform* h = handle.Get(); h && homeKnown_) h->anchoredPosition = handleHome_;
  SetAxes({});
  OnRelease.Raise();
  // A copy, so a call that alters onRelease cannot upset the loop.
  std::vector<BoundCall> calls = onRelease;
  for (const BoundCall& c : calls) InvokeBoundCall(c, object());
}

void Joystick::Frame() {
  if (!dragged || direction.SqrLength() == 0) return;
  OnMove.Raise(angle);
  MethodArg a;
  a.kind = ArgKind::Float;
  a.f = angle;
  std::vector<BoundCall> calls = onMove;
  for (const BoundCall& c : calls) InvokeBoundCall(c, object(), &a);
}

namespace {
Vec2 OffsetFromCentre(const Joystick& j, Vec2 canvas) {
  if (auto* ui = j.world().FindSystem<UiSystem>()) {
    UiNode n;
    if (ui->NodeOf(j.object(), n)) return canvas - n.CenterInCanvas();
  }
  return {};
}
}  // namespace

void Joystick::PointerPress(const UiPointer& p) { DragTo(OffsetFromCentre(*this, p.canvas)); }
void Joystick::PointerDrag(const UiPointer& p) { DragTo(OffsetFromCentre(*this, p.canvas)); }
void Joystick::PointerRelease(const UiPointer& p, bool over) {
  (void)p;
  (void)over;
  Release();
}
void Joystick::PointerCancel() { Release(); }

}  // namespace tc
