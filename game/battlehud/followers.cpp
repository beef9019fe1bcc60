// The camera's follower and the general one: a smoothed approach on every physics step.
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/battlehud/camera_follow.h"
#include "game/battlehud/transform_follow.h"

namespace tc {

TC_REGISTER_COMPONENT(CameraFollow);
TC_REGISTER_COMPONENT(TransformFollow);

namespace {

Vec3 Approach(Vec3 from, Vec3 to, float smoothing) {
  float t = Clamp01(smoothing * Time::kFixedDeltaTime);
  return from + (to - from) * t;
}

}  // namespace

Vec3 CameraFollow::Wanted() const {
  Vec3 p = target->position();
  Vec3 w{p.x + offset.x, 0, p.z + offset.z};
  if (staticYPos) {
    w.y = yPos;
  } else {
    w.y = p.y + offset.y;
    if (limitedYPos) {
      if (w.y > upperYLimit) w.y = upperYLimit;
      if (w.y < lowerYLimit) w.y = lowerYLimit;
    }
  }
  return w;
}

void CameraFollow::PhysicsStep() {
  if (!target) return;
  Vec3 wanted = Wanted();
  if (!dontGoBack) {
    object().SetPosition(Approach(object().position(), wanted, smoothing));
    return;
  }
  if (wanted.x <= maxPosition.x) return;
  Vec3 moved = Approach(object().position(), wanted, smoothing);
  object().SetPosition(moved);
  maxPosition = moved;
}

void TransformFollow::PhysicsStep() {
  if (!target) return;
  object().SetPosition(Approach(object().position(), target->position() + offset, smoothing));
}

}  // namespace tc
