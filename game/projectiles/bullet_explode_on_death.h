#pragma once
// Turns a unit into a bomb: it explodes where it dies.
#include "engine/core/component.h"
#include "game/projectiles/bullet.h"

namespace tc {

/// On the unit's death (after `delay` seconds), enables its disabled projectile component and
/// sets it off where the unit is, as if a trigger had been entered by nothing.
class BulletExplodeOnDeath : public Component {
  TC_COMPONENT(BulletExplodeOnDeath, Component)
  Ref<UnitBase> user;  // its own unit when empty
  Ref<Bullet> bullet;  // its own when empty (usually a disabled BulletArea)
  float delay = 0;     // seconds

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &BulletExplodeOnDeath::user);
    d.Field("bullet", &BulletExplodeOnDeath::bullet);
    d.Field("delay", &BulletExplodeOnDeath::delay);
    d.Method("Explode", &BulletExplodeOnDeath::Explode);
  }

  /// Finds the unit and the projectile and listens to the death.
  void FirstFrame() override;
  /// Sets the projectile off now (also reached by the delayed call of that name).
  void Explode();
};

}  // namespace tc
