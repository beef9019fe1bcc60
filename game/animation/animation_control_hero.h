#pragma once
// Feeds an arena fighter's animation controller from its body, feet, skills and the duel's end.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "game/animation/unit_anim_params.h"
#include "game/brains/hero_controller.h"
#include "game/skills/skill.h"
#include "game/units/ground_checker.h"
#include "game/units/movement.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_base.h"

namespace tc {

/// On an arena fighter. The runner hero's parameters without the grab, with a speed ramp of
/// `maxXDelta` per second instead of per frame, and "isWin" once the duel ends (the arena's game
/// master must be there on the first frame; without it nothing listens for the end).
class AnimationControlHero : public Component {
  TC_COMPONENT(AnimationControlHero, Component)
  Ref<Animator> anim;
  Ref<HeroController> heroController;        // its own when empty
  Ref<StatusEffectControl> statusController; // its own when empty
  Ref<UnitBase> unit;                        // its own when empty
  Ref<Rigidbody2D> body;                     // its own when empty
  Ref<Movement> lcm;
  Ref<GroundChecker> onGroundChk;
  Ref<Skill> attack1, attack2, attack3, attack4, attack5, attack6, attack7;
  float hurtAnimThreshold = 0;
  bool jumpAnim = false;
  float maxXDelta = 0;  // speed change per second beyond which "xSpeed" ramps at this rate
  float minXDelta = 0;  // speed changes up to this leave "xSpeed" as it is

  template <class D>
  static void Describe(D& d) {
    d.Field("anim", &AnimationControlHero::anim);
    d.Field("heroController", &AnimationControlHero::heroController);
    d.Field("statusController", &AnimationControlHero::statusController);
    d.Field("unit", &AnimationControlHero::unit);
    d.Field("body", &AnimationControlHero::body);
    d.Field("lcm", &AnimationControlHero::lcm);
    d.Field("onGroundChk", &AnimationControlHero::onGroundChk);
    d.Field("attack1", &AnimationControlHero::attack1);
    d.Field("attack2", &AnimationControlHero::attack2);
    d.Field("attack3", &AnimationControlHero::attack3);
    d.Field("attack4", &AnimationControlHero::attack4);
    d.Field("attack5", &AnimationControlHero::attack5);
    d.Field("attack6", &AnimationControlHero::attack6);
    d.Field("attack7", &AnimationControlHero::attack7);
    d.Field("hurtAnimThreshold", &AnimationControlHero::hurtAnimThreshold);
    d.Field("jumpAnim", &AnimationControlHero::jumpAnim);
    d.Field("maxXDelta", &AnimationControlHero::maxXDelta);
    d.Field("minXDelta", &AnimationControlHero::minXDelta);
    d.Field("xSpeed", &AnimationControlHero::xSpeed_);
  }

  /// Fills empty references and attaches the handlers once.
  void FirstFrame() override;
  /// Writes the per-frame parameters.
  void Frame() override;

 private:
  float xSpeed_ = 0;
  UnitAnimParams params_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
