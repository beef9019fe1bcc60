#pragma once
// The brain of simple enemies with one weapon: close in, fire while near, back off.
#include "engine/core/component.h"
#include "game/enemyai/enemy_brain_common.h"
#include "game/skills/skill.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"

namespace tc {

/// Within `moveRange` of the hero: closer than `weaponRange` it uses its weapon when it can and
/// backs off; farther, it advances. So it hovers about `weaponRange` away, firing while closer.
/// Idle while the run is paused or there is no target.
class EnemyBasicAI : public Component {
  TC_COMPONENT(EnemyBasicAI, Component)
  Ref<UnitBase> user;           // looked up when empty
  Ref<UnitBase> primaryTarget;  // the run's hero, from the first frame
  float weaponRange = 0;        // world units
  float moveRange = 0;          // world units; at or beyond it the brain does nothing
  Ref<Movement> movement;
  Ref<Skill> weapon;
  Ref<Skill> secondary;  // carried for templates; this brain does not use it
  GapCrossing gaps;      // how it walks over the terrain's holes

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &EnemyBasicAI::user);
    d.Field("primaryTarget", &EnemyBasicAI::primaryTarget);
    d.Field("weaponRange", &EnemyBasicAI::weaponRange);
    d.Field("moveRange", &EnemyBasicAI::moveRange);
    d.Field("movement", &EnemyBasicAI::movement);
    d.Field("weapon", &EnemyBasicAI::weapon);
    d.Field("secondary", &EnemyBasicAI::secondary);
    d.Field("gaps", &EnemyBasicAI::gaps);
    d.Method("Disable", &EnemyBasicAI::Disable);
  }

  /// Takes the hero as its target and switches itself off when its unit dies.
  void FirstFrame() override;
  /// One decision by distance.
  void Frame() override;
  void Disable() { SetEnabled(false); }
};

}  // namespace tc
