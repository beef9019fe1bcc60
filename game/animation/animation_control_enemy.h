#pragma once
// Feeds an enemy's animation controller from its body, feet, skills and events.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "game/animation/unit_anim_params.h"
#include "game/enemyai/enemy_basic_ai.h"
#include "game/skills/skill.h"
#include "game/units/ground_checker.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_base.h"

namespace tc {

/// On an enemy. Every frame: "isMoving" (above 0.01), "xSpeed" (the horizontal velocity
/// negated: the art faces left), "ySpeed", "onGround" and, with a status list, "isStunned". On
/// events: "attack1" to "attack3" when the matching skill is used, "takeDamage" on a packet of
/// at least `hurtAnimThreshold` damage, "isDead" on death.
class AnimationControlEnemy : public Component {
  TC_COMPONENT(AnimationControlEnemy, Component)
  Ref<Animator> anim;
  Ref<EnemyBasicAI> ai;                   // its own when empty (other brains leave it empty)
  Ref<UnitBase> unit;                     // its own when empty
  Ref<Rigidbody2D> body;                  // its own when empty
  Ref<GroundChecker> onGroundChk;         // none: "onGround" stays true
  Ref<StatusEffectControl> statusControl; // its own when empty; may be absent
  Ref<Skill> attack1, attack2, attack3;
  float hurtAnimThreshold = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("anim", &AnimationControlEnemy::anim);
    d.Field("ai", &AnimationControlEnemy::ai);
    d.Field("unit", &AnimationControlEnemy::unit);
    d.Field("body", &AnimationControlEnemy::body);
    d.Field("onGroundChk", &AnimationControlEnemy::onGroundChk);
    d.Field("statusControl", &AnimationControlEnemy::statusControl);
    d.Field("attack1", &AnimationControlEnemy::attack1);
    d.Field("attack2", &AnimationControlEnemy::attack2);
    d.Field("attack3", &AnimationControlEnemy::attack3);
    d.Field("hurtAnimThreshold", &AnimationControlEnemy::hurtAnimThreshold);
  }

  /// Fills empty references and attaches the handlers once.
  void FirstFrame() override;
  /// Writes the per-frame parameters.
  void Frame() override;

 private:
  UnitAnimParams params_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
