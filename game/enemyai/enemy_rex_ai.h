#pragma once
// The brain of the rival rex: a bite, a tail sweep used whenever it can be, and a dodge.
#include "engine/core/component.h"
#include "game/enemyai/enemy_brain_common.h"
#include "game/skills/skill.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"

namespace tc {

/// Within `moveRange` of the hero and while no skill of its own runs: the primary attack below
/// `attackRange`, the dodge below `dodgeRange`, the secondary attack at any distance; advances
/// beyond `attackRange`. A skill that refuses to start leaves it free.
class EnemyRexAI : public Component {
  TC_COMPONENT(EnemyRexAI, Component)
  Ref<UnitBase> user;           // looked up when empty
  Ref<UnitBase> primaryTarget;  // the run's hero, from the first frame
  float attackRange = 0;        // world units
  float moveRange = 0;          // world units
  float dodgeRange = 0;         // world units
  Ref<Movement> movement;
  Ref<Skill> primaryAttack;
  Ref<Skill> secondaryAttack;
  Ref<Skill> dodgeSkill;

  GapCrossing gaps;  // how it walks over the terrain's holes

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &EnemyRexAI::user);
    d.Field("primaryTarget", &EnemyRexAI::primaryTarget);
    d.Field("attackRange", &EnemyRexAI::attackRange);
    d.Field("moveRange", &EnemyRexAI::moveRange);
    d.Field("dodgeRange", &EnemyRexAI::dodgeRange);
    d.Field("movement", &EnemyRexAI::movement);
    d.Field("primaryAttack", &EnemyRexAI::primaryAttack);
    d.Field("secondaryAttack", &EnemyRexAI::secondaryAttack);
    d.Field("dodgeSkill", &EnemyRexAI::dodgeSkill);
    d.Field("isPerformingAction", &EnemyRexAI::isPerformingAction);
    d.Field("gaps", &EnemyRexAI::gaps);
    d.Method("Disable", &EnemyRexAI::Disable);
    d.Method("CompleteAction", &EnemyRexAI::CompleteAction);
  }

  /// Takes the hero as its target, listens to its skills' completions and its unit's death.
  void FirstFrame() override;
  /// One decision by distance.
  void Frame() override;
  void Disable() { SetEnabled(false); }
  /// A skill completed: the rex is free again.
  void CompleteAction() { isPerformingAction = false; }

 private:
  /// Uses `skill` when it exists, can be used and nothing runs; remembers whether it started.
  void TryUse(Skill* skill);
  bool isPerformingAction = false;
};

}  // namespace tc
