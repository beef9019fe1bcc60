#include "game/projectiles/bullet_area.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/projectiles/bullet_deflector.h"
#include "game/projectiles/explosion_adjust.h"

namespace tc {

TC_REGISTER_COMPONENT(BulletArea);

void BulletArea::SolidContact(Collider2D* other) { Contact(other, false); }

void BulletArea::TriggerContact(Collider2D* other) { Contact(other, true); }

void BulletArea::Contact(Collider2D* other, bool trigger) {
  if (!IsEnabled()) return;
  // A deflector's area is there to turn the projectile, not to set it off.
  if (other && IsDeflectorArea(*other)) return;
  UnitBase* touched = other ? other->object().GetComponentInParent<UnitBase>() : nullptr;
  if (touched && touched->affinity == affinity) return;
  if (explodeOnHitOnly && !touched) return;

  hitCount = 0;
  const Vec3 at = object().position();
  for (Collider2D* c : Physics2D::OverlapCircle(at.xy(), explosionRadius)) {
    if (!c->attachedRigidbody()) continue;
    // The packet lets each unit take one hit, however many of its colliders are in the blast.
    if (UnitBase* unit = c->object().GetComponentInParent<UnitBase>()) TriggerHit(*unit);
  }
  if (trigger && explodeOnHitOnly && hitCount == 0) return;

  if (explosionEffect)
    if (SceneObject* fx = Instantiate(explosionEffect, at, object().rotation()))
      if (auto* adjust = fx->GetComponent<ExplosionAdjust>()) adjust->Adjust(explosionRadius);
  if (penetration <= 0)
    RemoveObject();
  else
    --penetration;
}

void BulletArea::TriggerHit(UnitBase& target) {
  if (!IsEnabled() || useless || target.affinity == affinity) return;
  const float x = damage.Apply(target);
  if (x > -1) {
    SpawnEffect(x, object().position());
    ++hitCount;
  }
}

}  // namespace tc
