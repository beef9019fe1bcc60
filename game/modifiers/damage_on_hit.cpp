/*
 * Funnels solid and trigger contacts into one handler, which damages the touched unit, picks an
 * effect from the result and may then kill the user.
 */
#include "game/modifiers/damage_on_hit.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(DamageOnHit);

void DamageOnHit::FirstFrame() {
  if (!user) user = NearestUnit(*this);
  damage.dealer = &object();
}

void DamageOnHit::CollisionEnter(Collision2D& collision) {
  if (collision.collider) Contact(*collision.collider);
}

void DamageOnHit::TriggerEnter(Collider2D& other) { Contact(other); }

void DamageOnHit::Contact(Collider2D& other) {
  UnitBase* self = user.Get();
  if (!self || self->isDead) return;
  UnitBase* victim = BodyUnit(other);
  if (!victim || victim->affinity == affinity) return;
  // Read before the damage is applied, because the victim's death listeners may move or remove it.
  const Vec3 where = victim->object().position();
  const float x = damage.Apply(*victim);
  // A result of -1 shows no effect, 0 the weak one and anything above 0 the full one.
  if (x > -1) {
    const AssetRef<ObjectTemplate>& effect = x > 0 ? hitEffect : weakHitEffect;
    if (effect) Instantiate(effect, where);
  }
  // With maxHp 50 and armor 5 the packet carries 55: full hit points plus the armour.
  if (selfDestruct) {
    // An ordinary hit that no armour can stop: the user's own death modifiers do the rest.
    Damage end(self->maxHp + self->armor);
    self->TakeDamage(end);
  }
}

}  // namespace tc
