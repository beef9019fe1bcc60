#pragma once
// The damage packet: every harm an attack deals travels in one.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/serialize.h"
#include "game/units/status_effect.h"
#include "game/units/unit_base.h"
#include "game/units/unit_events.h"

namespace tc {

/// A packet configured on the attack that owns it. Between two `Reset`s it hits each unit at
/// most once, pushes it away from `source` and hands it the packet's status effects.
struct Damage {
  TC_RECORD(Damage)
  float damage = 0;  // raw damage before armour
  float staggerDamage = 0;
  Vec2 hitForce;  // impulse; x is turned away from the source, y is kept
  bool ignoreArmor = false;
  bool ignoreInvulnerable = false;
  Ref<SceneObject> source;
  // The attack's own object, for reports of what hurt a unit, set by attacks that push from
  // nowhere (a claw swipe, a hazard, a blast): unlike `source` it never turns the push.
  Ref<SceneObject> dealer;
  std::vector<StatusEffectPtr> effects;  // handed to the target as the very same records
  std::vector<Ref<UnitBase>> hitTargets;  // units hit since the last Reset
  /// For every application to a unit not yet hit and not dead, before the target reacts.
  NumberParamEvent OnDealDamage;

  Damage() = default;
  explicit Damage(float amount) : damage(amount) {}
  Damage(float amount, Vec2 force) : damage(amount), hitForce(force) {}

  /// Delivers the packet to one unit; returns what `TakeDamage` returned, or -1.
  float Apply(UnitBase& target);
  /// Forgets every unit hit, so each can be hit again.
  void Reset() { hitTargets.clear(); }
  /// True when `target` was hit since the last Reset.
  bool HasHit(const UnitBase& target) const;
  /// What the hit comes from, as reports name it: `source`, else `dealer`; null when neither is set.
  SceneObject* DealtBy() const { return source ? source.Get() : dealer.Get(); }

  template <class D>
  static void Describe(D& d) {
    d.Field("damage", &Damage::damage);
    d.Field("staggerDamage", &Damage::staggerDamage);
    d.Field("hitForce", &Damage::hitForce);
    d.Field("ignoreArmor", &Damage::ignoreArmor);
    d.Field("ignoreInvulnerable", &Damage::ignoreInvulnerable);
    d.Field("source", &Damage::source);
    d.Field("effects", &Damage::effects);
    d.Field("hitTargets", &Damage::hitTargets);
  }
};

}  // namespace tc
