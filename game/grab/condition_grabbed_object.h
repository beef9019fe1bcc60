#pragma once
// A skill that needs the grab to hold something, or to hold nothing.
#include "game/grab/action_grab_throw.h"
#include "game/skills/skill_condition.h"

namespace tc {

/// With `isGrabbed`: ready while the grab holds an object; without: ready while it holds none.
class ConditionGrabbedObject : public SkillCondition {
  TC_COMPONENT(ConditionGrabbedObject, SkillCondition)
  Ref<ActionGrabThrow> grabThrow;
  bool isGrabbed = false;

  template <class D>
  static void Describe(D& d) {
    SkillCondition::Describe(d);
    d.Field("grabThrow", &ConditionGrabbedObject::grabThrow);
    d.Field("isGrabbed", &ConditionGrabbedObject::isGrabbed);
  }

  /// 0 without a grab to look at.
  float CheckCondition() override;
  void Use() override {}
};

/// Ready while the grab's `isWeaponized` equals `isWeaponed`.
class ConditionWeaponized : public SkillCondition {
  TC_COMPONENT(ConditionWeaponized, SkillCondition)
  Ref<ActionGrabThrow> grabThrow;
  bool isWeaponed = false;

  template <class D>
  static void Describe(D& d) {
    SkillCondition::Describe(d);
    d.Field("grabThrow", &ConditionWeaponized::grabThrow);
    d.Field("isWeaponed", &ConditionWeaponized::isWeaponed);
  }

  /// 0 without a grab to look at.
  float CheckCondition() override;
  void Use() override {}
};

}  // namespace tc
