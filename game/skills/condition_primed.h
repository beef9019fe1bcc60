#pragma once
// A skill that must be primed (by another skill's action) before each use.
#include "game/skills/skill_condition.h"

namespace tc {

/// Ready while `primed`; each use clears it.
class ConditionPrimed : public SkillCondition {
  TC_COMPONENT(ConditionPrimed, SkillCondition)
  bool primed = false;

  template <class D>
  static void Describe(D& d) {
    SkillCondition::Describe(d);
    d.Field("primed", &ConditionPrimed::primed);
  }

  float CheckCondition() override { return primed ? 1.0f : 0.0f; }
  void Use() override { primed = false; }
};

}  // namespace tc
