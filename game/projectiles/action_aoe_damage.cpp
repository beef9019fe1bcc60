/*
 * Resolves a blast within one call: Execute plays the explosion, offers the packet to the unit
 * behind each overlapping collider and completes. The side it spares is settled earlier, on the
 * first frame.
 */
#include "game/projectiles/action_aoe_damage.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/projectiles/explosion_adjust.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionAoeDamage);

void ActionAoeDamage::FirstFrame() {
  if (UnitBase* unit = GetComponentInParent<UnitBase>()) owner = unit->affinity;
  damage.dealer = &object();
}

void ActionAoeDamage::Execute() {
  const Vec3 at = object().position();
  const float rotation = object().rotation();
  if (explosionEffect)
    if (SceneObject* fx = Instantiate(explosionEffect, at, rotation))
      if (ExplosionAdjust* adjust = fx->GetComponent<ExplosionAdjust>()) adjust->Adjust(explosionRadius);
  for (Collider2D* c : Physics2D::OverlapCircle(at.xy(), explosionRadius)) {
    if (!c->attachedRigidbody()) continue;
    UnitBase* unit = c->object().GetComponentInParent<UnitBase>();
    if (!unit || unit->affinity == owner) continue;
    const float dealt = damage.Apply(*unit);
    // A refused hit, such as the second collider of a unit already struck, is neither counted nor
    // given an effect.
    if (dealt <= -1) continue;
    ++hits;
    // A hit that deals 0 still counts as landed but shows the weak effect.
    const AssetRef<ObjectTemplate>& effect = dealt > 0 ? hitEffect : weakHitEffect;
    if (effect) Instantiate(effect, at, rotation);
  }
  Complete();
}

}  // namespace tc
