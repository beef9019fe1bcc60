#pragma once
// Fills a resource from the hits a unit takes.
#include "engine/core/component.h"
#include "game/units/unit_base.h"
#include "game/units/unit_energy.h"

namespace tc {

/// Every hit the owner accepts adds `resourceAmp` x (raw damage - armour) to `target`; a hit
/// weaker than the armour lowers it. Rage mode sets `resourceAmp` to 0 while it lasts.
class AddResourceOnTakeDamage : public Component {
  TC_COMPONENT(AddResourceOnTakeDamage, Component)
  Ref<UnitBase> owner;  // its own unit when empty
  Ref<UnitEnergy> target;
  float resourceAmp = 1;  // resource per point of damage taken

  template <class D>
  static void Describe(D& d) {
    d.Field("owner", &AddResourceOnTakeDamage::owner);
    d.Field("target", &AddResourceOnTakeDamage::target);
    d.Field("resourceAmp", &AddResourceOnTakeDamage::resourceAmp);
  }

  /// Listens to the owner's accepted hits.
  void FirstFrame() override;
};

}  // namespace tc
