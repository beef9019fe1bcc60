#pragma once
// A skill usable only while its unit is on the move.
#include "engine/physics/rigidbody2d.h"
#include "game/skills/skill_condition.h"

namespace tc {

/// Ready while the body's horizontal speed is at least `minSpeed` (world units per second); the
/// body defaults to the nearest one up the hierarchy.
class ConditionMoving : public SkillCondition {
  TC_COMPONENT(ConditionMoving, SkillCondition)
  Ref<Rigidbody2D> body;
  float minSpeed = 1;  // world units per second

  template <class D>
  static void Describe(D& d) {
    SkillCondition::Describe(d);
    d.Field("body", &ConditionMoving::body);
    d.Field("minSpeed", &ConditionMoving::minSpeed);
  }

  /// 0 without a body.
  float CheckCondition() override;
  void Use() override {}
};

}  // namespace tc
