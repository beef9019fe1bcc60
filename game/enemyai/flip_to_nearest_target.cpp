#include "game/enemyai/flip_to_nearest_target.h"

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace tc {

TC_REGISTER_COMPONENT(FlipToNearestTarget);

void FlipToNearestTarget::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
}

void FlipToNearestTarget::Search(const UnitBase& self) {
  const Vec2 at = self.object().position().xy();
  std::vector<UnitBase*> seen;
  UnitBase* nearest = nullptr;
  float nearestDistance = 0;
  for (Collider2D* c : Physics2D::OverlapCircle(at, flipRange)) {
    UnitBase* unit = c->object().GetComponentInParent<UnitBase>();
    if (!unit || unit->affinity != targetAffinity) continue;
    if (std::find(seen.begin(), seen.end(), unit) != seen.end()) continue;
    seen.push_back(unit);
    const float d = Vec2::Distance(unit->object().position().xy(), at);
    // The first found wins a tie.
    if (!nearest || d < nearestDistance) {
      nearest = unit;
      nearestDistance = d;
    }
  }
  if (!nearest) return;
  flipTarget = &nearest->object();
  retargetCooldownNow = retargetCooldown;
}

void FlipToNearestTarget::Frame() {
  const float dt = Time::frameTime;
  if (flipCooldownNow > 0) flipCooldownNow -= dt;
  if (retargetCooldownNow > 0) retargetCooldownNow -= dt;
  UnitBase* self = user.Get();
  if (!self) return;
  if (!flipTarget || retargetCooldownNow <= 0) Search(*self);
  SceneObject* target = flipTarget.Get();
  if (!target || flipCooldownNow > 0) return;
  const float tx = target->position().x, ux = self->object().position().x;
  if (tx > ux && !self->isFacingRight) {
    self->Flip(true);
    flipCooldownNow = flipCooldown;
  } else if (tx < ux && self->isFacingRight) {
    self->Flip(false);
    flipCooldownNow = flipCooldown;
  }
}

}  // namespace tc
