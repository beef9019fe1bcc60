#pragma once
// Chaining skills: using another skill, or priming one.
#include "game/skills/condition_primed.h"
#include "game/skills/skill.h"
#include "game/skills/skill_action.h"

namespace tc {

/// Uses another skill (whether it starts or not) and completes at once.
class ActionUseSkill : public SkillAction {
  TC_COMPONENT(ActionUseSkill, SkillAction)
  Ref<Skill> skill;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("skill", &ActionUseSkill::skill);
  }

  void Execute() override;
  void Complete() override { OnComplete.Raise(); }
};

/// Primes another skill's `ConditionPrimed` and completes at once.
class ActionPrimeSkill : public SkillAction {
  TC_COMPONENT(ActionPrimeSkill, SkillAction)
  Ref<ConditionPrimed> target;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("target", &ActionPrimeSkill::target);
  }

  void Execute() override;
  void Complete() override { OnComplete.Raise(); }
};

}  // namespace tc
