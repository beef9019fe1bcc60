/*
 * Matches the ground checker's flag against the required one, so requiring false demands being
 * airborne.
 */
#include "game/skills/condition_on_ground.h"

namespace tc {

TC_REGISTER_COMPONENT(ConditionOnGround);

float ConditionOnGround::CheckCondition() {
  GroundChecker* g = groundCheck.Get();
  if (!g) return 0;
  return g->onGround == onGround ? 1.0f : 0.0f;
}

}  // namespace tc
