#pragma once
// The event handlers the runner hero's, the fighters' and the enemies' animation feeders share.
#include <span>

#include "engine/anim/animator.h"
#include "game/animation/unit_anim_params.h"
#include "game/skills/skill.h"
#include "game/units/ground_checker.h"
#include "game/units/movement.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_base.h"

namespace tc {

/// Fires "attackN" on the `OnUse` of skills[N-1]; an empty slot gets no handler.
void FeedSkillTriggers(Component& owner, const Ref<Animator>& anim, UnitAnimParams& params,
                       std::span<const Ref<Skill>* const> skills);

/// Hero and fighters: "isDead" on death; on every stagger "takeDamage" when it is at least
/// `hurtThreshold`, then "staggerValue"; "jump" on the movement's jump when `jumpAnim`.
void FeedStaggerAndDeath(Component& owner, const Ref<Animator>& anim, UnitAnimParams& params, UnitBase* unit,
                         Movement* movement, bool jumpAnim, float hurtThreshold);

/// Hero and fighters, every frame: "isMoving" (above 0.1), "xSpeed" (the smoothed speed, negated
/// facing left), "ySpeed", "onGround" and "isStunned".
void FeedMotion(UnitAnimParams& params, Animator* a, Vec2 velocity, float smoothedSpeed, const UnitBase* unit,
                const GroundChecker* ground, const StatusEffectControl* status);

}  // namespace tc
