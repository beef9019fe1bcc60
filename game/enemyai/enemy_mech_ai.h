#pragma once
// The brain of mech enemies: up to four skills, one action at a time.
#include "engine/core/component.h"
#include "game/enemyai/enemy_brain_common.h"
#include "game/skills/skill.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"

namespace tc {

/// Within `moveRange` of the scene's "Player": the long attack below `attackRangeLong`, else the
/// first usable of `ultimate`, `primary`, `secondary` below `attackRange`, each only while
/// `canAct` (cleared by a start, set again when any of its skills completes); advances beyond
/// `attackRange` and backs off below `reverseRange`, backing off winning when both apply.
class EnemyMechAI : public Component {
  TC_COMPONENT(EnemyMechAI, Component)
  Ref<UnitBase> user;           // looked up when empty
  Ref<UnitBase> primaryTarget;  // the unit of the object named "Player", from the first frame
  float moveRange = 0;          // world units
  float reverseRange = 0;       // world units
  float attackRange = 0;        // world units
  float attackRangeLong = 0;    // world units
  Ref<Movement> movement;
  Ref<Skill> primary;
  Ref<Skill> secondary;
  Ref<Skill> ultimate;
  Ref<Skill> longAttack;
  bool canAct = false;  // a skill may start only while set

  GapCrossing gaps;  // how it walks over the terrain's holes

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &EnemyMechAI::user);
    d.Field("primaryTarget", &EnemyMechAI::primaryTarget);
    d.Field("moveRange", &EnemyMechAI::moveRange);
    d.Field("reverseRange", &EnemyMechAI::reverseRange);
    d.Field("attackRange", &EnemyMechAI::attackRange);
    d.Field("attackRangeLong", &EnemyMechAI::attackRangeLong);
    d.Field("movement", &EnemyMechAI::movement);
    d.Field("primary", &EnemyMechAI::primary);
    d.Field("secondary", &EnemyMechAI::secondary);
    d.Field("ultimate", &EnemyMechAI::ultimate);
    d.Field("longAttack", &EnemyMechAI::longAttack);
    d.Field("canAct", &EnemyMechAI::canAct);
    d.Field("gaps", &EnemyMechAI::gaps);
    d.Method("Disable", &EnemyMechAI::Disable);
    d.Method("CanAct", &EnemyMechAI::CanAct);
  }

  /// Takes "Player" as its target, listens to its skills' completions and its unit's death.
  void FirstFrame() override;
  /// One decision by distance.
  void Frame() override;
  void Disable() { SetEnabled(false); }
  /// A skill completed: the next may start.
  void CanAct() { canAct = true; }
};

}  // namespace tc
