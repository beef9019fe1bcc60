#pragma once
// Feeds the run hero's animation controller from its body, feet, grab, skills and events.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "game/animation/unit_anim_params.h"
#include "game/brains/player_controller.h"
#include "game/grab/action_grab_throw.h"
#include "game/rage/rage_mode.h"
#include "game/skills/skill.h"
#include "game/units/ground_checker.h"
#include "game/units/movement.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the runner hero. Every frame: "isMoving", the smoothed "xSpeed" (negated facing left),
/// "ySpeed", "onGround", "isStunned", "grabbedObject" and "grabbedWeapon". On events: "attackN"
/// when skill N (1 to 7) is used (an empty slot gets no handler), "jump" on the movement's jump
/// when `jumpAnim` is set, "takeDamage" on a stagger of at least `hurtAnimThreshold` and
/// "staggerValue" on every stagger, "isDead" on death. Also "isRaging" while `rage` is active.
class AnimationControlPlayer : public Component {
  TC_COMPONENT(AnimationControlPlayer, Component)
  Ref<Animator> anim;
  Ref<PlayerController> uc;       // its own when empty
  Ref<StatusEffectControl> sc;    // its own when empty
  Ref<UnitBase> unit;             // its own when empty
  Ref<Rigidbody2D> body;          // its own when empty
  Ref<Movement> lcm;
  Ref<GroundChecker> onGroundChk;
  Ref<Skill> attack1, attack2, attack3, attack4, attack5, attack6, attack7;
  Ref<ActionGrabThrow> grabObject;
  float hurtAnimThreshold = 0;
  bool jumpAnim = false;
  float maxXDelta = 0;  // speed change per frame beyond which "xSpeed" ramps by this step
  float minXDelta = 0;  // speed changes up to this leave "xSpeed" as it is
  /// The hero's rage, shown by the rage variants of its moves through "isRaging" (none: false).
  Ref<RageMode> rage;

  template <class D>
  static void Describe(D& d) {
    d.Field("anim", &AnimationControlPlayer::anim);
    d.Field("uc", &AnimationControlPlayer::uc);
    d.Field("sc", &AnimationControlPlayer::sc);
    d.Field("unit", &AnimationControlPlayer::unit);
    d.Field("body", &AnimationControlPlayer::body);
    d.Field("lcm", &AnimationControlPlayer::lcm);
    d.Field("onGroundChk", &AnimationControlPlayer::onGroundChk);
    d.Field("attack1", &AnimationControlPlayer::attack1);
    d.Field("attack2", &AnimationControlPlayer::attack2);
    d.Field("attack3", &AnimationControlPlayer::attack3);
    d.Field("attack4", &AnimationControlPlayer::attack4);
    d.Field("attack5", &AnimationControlPlayer::attack5);
    d.Field("attack6", &AnimationControlPlayer::attack6);
    d.Field("attack7", &AnimationControlPlayer::attack7);
    d.Field("grabObject", &AnimationControlPlayer::grabObject);
    d.Field("hurtAnimThreshold", &AnimationControlPlayer::hurtAnimThreshold);
    d.Field("jumpAnim", &AnimationControlPlayer::jumpAnim);
    d.Field("maxXDelta", &AnimationControlPlayer::maxXDelta);
    d.Field("minXDelta", &AnimationControlPlayer::minXDelta);
    d.Field("rage", &AnimationControlPlayer::rage);
    d.Field("xSpeed", &AnimationControlPlayer::xSpeed_);
  }

  /// Fills empty references and attaches the handlers once.
  void FirstFrame() override;
  /// Writes the per-frame parameters.
  void Frame() override;

  float smoothedSpeed() const { return xSpeed_; }

 private:
  float xSpeed_ = 0;
  UnitAnimParams params_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
