#pragma once
// A unit that can be picked up, carried, swung as a weapon and thrown as a projectile.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/projectiles/bullet.h"
#include "game/skills/action_melee_attack.h"
#include "game/units/damage.h"
#include "game/units/unit_base.h"
#include "game/units/unit_events.h"

namespace tc {

/// On a grabbable unit's root object. `Grab` makes it a held, invulnerable, brainless child of
/// the grabber; `Throw` hands it to its own (until then disabled) `Bullet`, so from then on it
/// is a projectile that harms what it hits.
class ThrowableUnit : public Component {
  TC_COMPONENT(ThrowableUnit, Component)
  Ref<Bullet> bulletWhenThrown;  // empty: the Bullet on the same object
  Ref<Rigidbody2D> body;         // empty: the one on the same object
  Ref<UnitBase> unitBase;        // empty: the one on the same object
  /// The unit's brain, switched off while held; empty: the brain its status list names.
  Ref<Component> ai;
  Ref<SceneObject> anchor;  // the grip point; may be empty
  std::vector<Ref<Collider2D>> collidersToTrigger;  // turned into triggers when grabbed
  Ref<SceneObject> projectileContainer;  // parent after the throw; empty: "Projectiles"
  Ref<Component> transformLock;          // switched off when grabbed
  bool isWeaponable = false;
  Ref<ActionMeleeAttack> meleeAttack;  // the unit's own hitbox, swung as the weapon
  Damage damageTakenPerSwing;          // taken after each weapon swing
  /// The layer the unit flies on once thrown (its own layer may ignore its targets, as enemies
  /// ignore each other); empty: it keeps its layer.
  std::string thrownLayer;
  /// Raised with this unit when it dies.
  ThrowableBreakEvent OnUnitBreak;
  bool isHeld = false;
  bool isThrown = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("bulletWhenThrown", &ThrowableUnit::bulletWhenThrown);
    d.Field("body", &ThrowableUnit::body);
    d.Field("unitBase", &ThrowableUnit::unitBase);
    d.Field("ai", &ThrowableUnit::ai);
    d.Field("anchor", &ThrowableUnit::anchor);
    d.Field("collidersToTrigger", &ThrowableUnit::collidersToTrigger);
    d.Field("projectileContainer", &ThrowableUnit::projectileContainer);
    d.Field("transformLock", &ThrowableUnit::transformLock);
    d.Field("isWeaponable", &ThrowableUnit::isWeaponable);
    d.Field("meleeAttack", &ThrowableUnit::meleeAttack);
    d.Field("damageTakenPerSwing", &ThrowableUnit::damageTakenPerSwing);
    d.Field("thrownLayer", &ThrowableUnit::thrownLayer);
    d.Field("isHeld", &ThrowableUnit::isHeld);
    d.Field("isThrown", &ThrowableUnit::isThrown);
    d.Method("UnitTakeDamage", &ThrowableUnit::UnitTakeDamage);
    d.Method("Throw", &ThrowableUnit::ThrowPlain);
  }

  /// Fills the empty references; a weapon wears down after each swing and reports its break.
  void FirstFrame() override;

  /// Held by `grabber`: kinematic, brain and lock off, listed colliders triggers, a child of
  /// the grabber (gripped at `anchor`), invulnerable.
  void Grab(SceneObject& grabber);
  /// Launched with its bullet's launch force plus `extraThrowForce` (the sum stays in the bullet).
  void Throw(Vec2 extraThrowForce);
  void ThrowPlain() { Throw({}); }
  /// One swing's wear: `damageTakenPerSwing` straight through TakeDamage.
  void UnitTakeDamage();

 private:
  void EnsureDefaults();
  bool defaultsFilled_ = false;
};

}  // namespace tc
