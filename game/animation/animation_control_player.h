#pragma once
// Feeds the run hero's animation controller from its skills and its feet.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "game/skills/skill.h"
#include "game/units/ground_checker.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the runner hero. Fires the trigger "attackN" when skill N (1 to 7) is used, keeps
/// "onGround" to the ground checker's reading every frame and sets "isDead" when the hero dies.
/// A skill left empty gets no handler.
class AnimationControlPlayer : public Component {
  TC_COMPONENT(AnimationControlPlayer, Component)
  Ref<Animator> anim;
  Ref<UnitBase> unit;  // defaults to the unit on the same object
  Ref<GroundChecker> onGroundChk;
  Ref<Skill> attack1, attack2, attack3, attack4, attack5, attack6, attack7;

  template <class D>
  static void Describe(D& d) {
    d.Field("anim", &AnimationControlPlayer::anim);
    d.Field("unit", &AnimationControlPlayer::unit);
    d.Field("onGroundChk", &AnimationControlPlayer::onGroundChk);
    d.Field("attack1", &AnimationControlPlayer::attack1);
    d.Field("attack2", &AnimationControlPlayer::attack2);
    d.Field("attack3", &AnimationControlPlayer::attack3);
    d.Field("attack4", &AnimationControlPlayer::attack4);
    d.Field("attack5", &AnimationControlPlayer::attack5);
    d.Field("attack6", &AnimationControlPlayer::attack6);
    d.Field("attack7", &AnimationControlPlayer::attack7);
  }

  /// Attaches the skill and death handlers once.
  void FirstFrame() override;
  /// Writes "onGround".
  void Frame() override;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
