#pragma once
// A named resource pool of a unit: energy for skills, stamina for jumps, rage.
#include <string>

#include "engine/core/component.h"
#include "game/units/linkable_stat.h"
#include "game/units/unit_events.h"

namespace tc {

/// A pool that skills and jumps spend and regeneration, pickups and hits refill.
class UnitEnergy : public Component, public LinkableStat {
  TC_COMPONENT(UnitEnergy, Component)
  std::string energyName;  // matched by resource pickups
  float amount = 0;
  float maxAmount = 0;
  /// With every amount spent.
  NumberParamEvent OnUseResource;

  template <class D>
  static void Describe(D& d) {
    d.Field("energyName", &UnitEnergy::energyName);
    d.Field("amount", &UnitEnergy::amount);
    d.Field("maxAmount", &UnitEnergy::maxAmount);
    d.Method("GainResource", &UnitEnergy::GainResource);
    d.Method("UseResource", &UnitEnergy::UseResource);
  }

  /// Spends `useAmount` when the pool holds at least that much; otherwise changes nothing.
  bool UseResource(float useAmount);
  /// Adds `gainAmount`, capped at `maxAmount`; a negative amount lowers the pool without a floor.
  void GainResource(float gainAmount);

  /// The amount, whatever the stat number.
  float GetStat(int statId) override;
  float GetMaxStat(int statId) override;
};

}  // namespace tc
