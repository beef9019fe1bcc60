#pragma once
// A skill's energy price.
#include "game/skills/skill_condition.h"
#include "game/units/unit_energy.h"

namespace tc {

/// Ready when the pool holds `requiredEnergy`; pays it (times the frame time when
/// `deltaTimeScaled`, for continuous skills), still asking for the full amount to be present.
class ConditionEnergy : public SkillCondition {
  TC_COMPONENT(ConditionEnergy, SkillCondition)
  Ref<UnitEnergy> energyPool;
  float requiredEnergy = 0;
  bool deltaTimeScaled = false;

  template <class D>
  static void Describe(D& d) {
    SkillCondition::Describe(d);
    d.Field("energyPool", &ConditionEnergy::energyPool);
    d.Field("requiredEnergy", &ConditionEnergy::requiredEnergy);
    d.Field("deltaTimeScaled", &ConditionEnergy::deltaTimeScaled);
  }

  /// The pool's amount over `requiredEnergy`; 0 without a pool.
  float CheckCondition() override;
  void Use() override;
};

}  // namespace tc
