#include "game/units/damage.h"

#include <algorithm>

#include "engine/physics/rigidbody2d.h"

namespace tc {

bool Damage::HasHit(const UnitBase& target) const {
  return std::any_of(hitTargets.begin(), hitTargets.end(), [&](const Ref<UnitBase>& r) { return r.Get() == &target; });
}

float Damage::Apply(UnitBase& target) {
  if (HasHit(target) || target.isDead) return -1;
  // The raw amount is reported even when the target turns out to be protected.
  OnDealDamage.Raise(std::min(target.hp, damage));
  SceneObject& to = target.object();
  float pushX = hitForce.x;
  if (SceneObject* from = source.Get(); from && to.position().x < from->position().x) pushX = -pushX;
  if (auto* body = to.GetComponent<Rigidbody2D>()) body->AddForce({pushX, hitForce.y}, ForceMode2D::Impulse);
  hitTargets.emplace_back(&target);
  return target.TakeDamage(*this);
}

}  // namespace tc
