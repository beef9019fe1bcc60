#pragma once
// A skill's cooldown.
#include "game/skills/skill.h"
#include "game/skills/skill_condition.h"

namespace tc {

/// Ready when `currentCooldown` has run down to 0. The cooldown starts when the skill is used,
/// or, with `cooldownOnComplete`, when the owner's use ends.
class ConditionCooldown : public SkillCondition {
  TC_COMPONENT(ConditionCooldown, SkillCondition)
  float cooldown = 0;  // seconds
  bool cooldownOnComplete = false;
  Ref<Skill> owner;  // defaults to the skill on the same object
  float currentCooldown = 0;  // seconds left

  template <class D>
  static void Describe(D& d) {
    SkillCondition::Describe(d);
    d.Field("cooldown", &ConditionCooldown::cooldown);
    d.Field("cooldownOnComplete", &ConditionCooldown::cooldownOnComplete);
    d.Field("owner", &ConditionCooldown::owner);
    d.Field("currentCooldown", &ConditionCooldown::currentCooldown);
    d.Method("UseOnComplete", &ConditionCooldown::UseOnComplete);
  }

  /// With `cooldownOnComplete`, starts listening to the owner's `OnComplete`.
  void FirstFrame() override;
  /// Counts the cooldown down.
  void Frame() override;

  /// 1 - `currentCooldown` / `cooldown`; a cooldown of 0 never blocks.
  float CheckCondition() override;
  /// Starts the cooldown (unless it starts on completion) and raises `OnUse`.
  void Use() override;
  /// Starts the cooldown.
  void UseOnComplete() { currentCooldown = cooldown; }
};

}  // namespace tc
