#pragma once
// A skill usable only on the ground, or only in the air.
#include "game/skills/skill_condition.h"
#include "game/units/ground_checker.h"

namespace tc {

/// Ready when the ground checker's `onGround` equals `onGround`.
class ConditionOnGround : public SkillCondition {
  TC_COMPONENT(ConditionOnGround, SkillCondition)
  Ref<GroundChecker> groundCheck;
  bool onGround = false;  // the state required

  template <class D>
  static void Describe(D& d) {
    SkillCondition::Describe(d);
    d.Field("groundCheck", &ConditionOnGround::groundCheck);
    d.Field("onGround", &ConditionOnGround::onGround);
  }

  /// 0 without a ground checker to look at.
  float CheckCondition() override;
  void Use() override {}
};

}  // namespace tc
