#pragma once
// Heals a unit from the hit points another (or the same) unit loses.
#include "engine/core/component.h"
#include "engine/render/particle_system.h"
#include "game/units/unit_base.h"

namespace tc {

/// While `isActive`, every loss of v hit points by `damageTaker` heals `healTarget` by
/// `healMultiplier` x v and plays `healEffect`. The hero's "absorb" upgrade switches it on.
class HealOnTakeDamage : public Component {
  TC_COMPONENT(HealOnTakeDamage, Component)
  Ref<UnitBase> damageTaker;
  Ref<UnitBase> healTarget;
  float healMultiplier = 0;  // hit points healed per point lost
  Ref<ParticleSystem> healEffect;
  bool isActive = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("damageTaker", &HealOnTakeDamage::damageTaker);
    d.Field("healTarget", &HealOnTakeDamage::healTarget);
    d.Field("healMultiplier", &HealOnTakeDamage::healMultiplier);
    d.Field("healEffect", &HealOnTakeDamage::healEffect);
    d.Field("isActive", &HealOnTakeDamage::isActive);
  }

  /// Listens to the hit points `damageTaker` loses.
  void FirstFrame() override;
};

}  // namespace tc
