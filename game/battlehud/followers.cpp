// The camera's follower and the general one: a smoothed approach on every physics step.
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/battlehud/camera_follow.h"
#include "game/battlehud/transform_follow.h"
#include "engine/core/project_settings.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/units/ground_checker.h"

namespace tc {

TC_REGISTER_COMPONENT(CameraFollow);
TC_REGISTER_COMPONENT(TransformFollow);

namespace {

// Closes a share of the remaining gap, clamped so a high rate lands on the goal instead of passing
// it. With a step of 0.02 s, smoothing 5 would close a tenth of the gap.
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
    float y = p.y;
    // With floorY_ 2 and floorDrop 1, a target falling to -5 is followed as if it were at 1;
    // offset.y is added afterwards.
    if (stopAtFloor && haveFloor_) y = std::max(y, floorY_ - floorDrop);
    w.y = y + offset.y;
    if (limitedYPos) {
      if (w.y > upperYLimit) w.y = upperYLimit;
      // Tested last, so the lower limit wins if the two ever cross.
      if (w.y < lowerYLimit) w.y = lowerYLimit;
    }
  }
  return w;
}

void CameraFollow::TrackFloor() {
  if (!ground_) ground_ = target->GetComponentInChildren<GroundChecker>(true);
  // The height is taken only while grounded, so a jump or a fall keeps the last floor.
  if (GroundChecker* g = ground_.Get(); g && g->onGround) {
    floorY_ = target->position().y;
    haveFloor_ = true;
  }
}

void CameraFollow::HoldTargetInView() {
  Camera* cam = object().GetComponent<Camera>();
  if (!cam) return;
  const ProjectSettings& s = ProjectSettings::Current();
  Vec2 lo, hi;
  cam->ViewBounds(s.logicalWidth, s.logicalHeight, lo, hi);
  const float edge = lo.x + viewEdgeMargin;
  Vec3 p = target->position();
  if (p.x >= edge) return;
  target->SetPosition({edge, p.y, p.z});
  // Only leftward speed is cancelled; vertical motion carries on.
  if (Rigidbody2D* body = target->GetComponent<Rigidbody2D>())
    if (Vec2 v = body->velocity(); v.x < 0) body->SetVelocity({0, v.y});
}

void CameraFollow::PhysicsStep() {
  if (!target) return;
  if (stopAtFloor) TrackFloor();
  Vec3 wanted = Wanted();
  if (!dontGoBack) {
    object().SetPosition(Approach(object().position(), wanted, smoothing));
  } else if (wanted.x > maxPosition.x) {
    Vec3 moved = Approach(object().position(), wanted, smoothing);
    object().SetPosition(moved);
    // Stores the smoothed position actually reached, not the wanted one.
    maxPosition = moved;
  }
  if (keepTargetInView) HoldTargetInView();
}

void TransformFollow::PhysicsStep() {
  if (!target) return;
  object().SetPosition(Approach(object().position(), target->position() + offset, smoothing));
}

}  // namespace tc
