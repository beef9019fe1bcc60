/*
 * Pushes a body with one impulse, mirrored to suit the unit's facing.
 */
#include "game/skills/action_rocket_boost.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionRocketBoost);

void ActionRocketBoost::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
  if (!body) body = GetComponentInParent<Rigidbody2D>();
}

void ActionRocketBoost::Execute() {
  if (Rigidbody2D* rb = body.Get()) {
    if (zeroBeforeBoost) rb->SetVelocity({0, 0});
    UnitBase* unit = user.Get();
    // Without a unit the push counts as facing right; facing left, a boostForce of (5, 2) becomes
    // (-5, 2).
    const bool right = !unit || unit->isFacingRight;
    rb->AddForce({right ? boostForce.x : -boostForce.x, boostForce.y}, ForceMode2D::Impulse);
  }
  Complete();
}

}  // namespace tc
