/*
 * Reports readiness from the body's absolute horizontal speed, so either direction counts and
 * vertical motion does not.
 */
#include "game/skills/condition_moving.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ConditionMoving);

float ConditionMoving::CheckCondition() {
  if (!body) body = GetComponentInParent<Rigidbody2D>();
  const Rigidbody2D* b = body.Get();
  return b && std::fabs(b->velocity().x) >= minSpeed ? 1.0f : 0.0f;
}

}  // namespace tc
