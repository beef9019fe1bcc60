#pragma once
// Contact damage: a unit that hurts what it bumps into, once per unit, and may die doing it.
#include "engine/core/component.h"
#include "engine/data/content.h"
#include "game/units/affinity.h"
#include "game/units/damage.h"

namespace tc {

class Collider2D;
struct Collision2D;

/// Applies `damage` to the unit of every body this object touches that is not of `affinity`'s
/// side. The packet is never reset, so each unit is hurt at most once. With `selfDestruct`, the
/// user kills itself after any such contact, whether or not the damage landed.
class DamageOnHit : public Component {
  TC_COMPONENT(DamageOnHit, Component)
  Ref<UnitBase> user;  // looked up when empty
  Damage damage;
  Affinity affinity = Affinity::Player;  // the side that is not damaged
  bool selfDestruct = false;
  AssetRef<ObjectTemplate> hitEffect;      // when a contact takes hit points
  AssetRef<ObjectTemplate> weakHitEffect;  // when a contact lands but takes none

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &DamageOnHit::user);
    d.Field("damage", &DamageOnHit::damage);
    d.Field("affinity", &DamageOnHit::affinity);
    d.Field("selfDestruct", &DamageOnHit::selfDestruct);
    d.Field("hitEffect", &DamageOnHit::hitEffect);
    d.Field("weakHitEffect", &DamageOnHit::weakHitEffect);
  }

  /// Finds the user when none is set.
  void FirstFrame() override;
  /// A solid contact with a body.
  void CollisionEnter(Collision2D& collision) override;
  /// The same for a trigger hitbox, so a contact hitbox works whichever kind its collider is.
  void TriggerEnter(Collider2D& other) override;

 private:
  void Contact(Collider2D& other);
};

}  // namespace tc
