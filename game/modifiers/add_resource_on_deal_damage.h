#pragma once
// Fills a resource from the damage that melee swings deal.
#include <vector>

#include "engine/core/component.h"
#include "game/skills/action_melee_attack.h"
#include "game/units/unit_energy.h"

namespace tc {

/// Every damage report d of the `owners` swings adds `resourceAmp` x d to `target`.
/// Rage mode sets `resourceAmp` to 0 while it lasts.
class AddResourceOnDealDamage : public Component {
  TC_COMPONENT(AddResourceOnDealDamage, Component)
  std::vector<Ref<ActionMeleeAttack>> owners;
  Ref<UnitEnergy> target;
  float resourceAmp = 1;  // resource per point of damage dealt

  template <class D>
  static void Describe(D& d) {
    d.Field("owners", &AddResourceOnDealDamage::owners);
    d.Field("target", &AddResourceOnDealDamage::target);
    d.Field("resourceAmp", &AddResourceOnDealDamage::resourceAmp);
  }

  /// Listens to the damage reports of every owner.
  void FirstFrame() override;
};

}  // namespace tc
