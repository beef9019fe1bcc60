/*
 * Holds what the animation feeders have in common: two functions that subscribe to events once,
 * and one that writes motion every frame. All write through the caller's UnitAnimParams, whose
 * setters skip a null animator.
 */
#include "game/animation/unit_anim_feed.h"

#include <cmath>

namespace tc {

void FeedSkillTriggers(Component& owner, const Ref<Animator>& anim, UnitAnimParams& params,
                       std::span<const Ref<Skill>* const> skills) {
  for (size_t i = 0; i < skills.size(); ++i) {
    Skill* skill = skills[i]->Get();
    // Skipping keeps the numbering: with the second slot empty, the third still fires "attack3".
    if (!skill) continue;
    const UnitAnim trigger = UnitAnimParams::Attack(static_cast<int>(i) + 1);
    // anim and params are held by reference, so they must outlive the subscription; callers pass
    // their own members.
    skill->OnUse.Add(&owner, [&anim, &params, trigger] { params.SetTrigger(anim.Get(), trigger); });
  }
}

void FeedStaggerAndDeath(Component& owner, const Ref<Animator>& anim, UnitAnimParams& params, UnitBase* unit,
                         Movement* movement, bool jumpAnim, float hurtThreshold) {
  if (unit) {
    unit->OnDeath.Add(&owner, [&anim, &params] { params.SetBool(anim.Get(), UnitAnim::IsDead, true); });
    // The threshold is copied at subscription, so later changes to the caller's field have no
    // effect here.
    unit->OnStaggerValue.Add(&owner, [&anim, &params, hurtThreshold](float amount) {
      if (amount >= hurtThreshold) params.SetTrigger(anim.Get(), UnitAnim::TakeDamage);
      params.SetFloat(anim.Get(), UnitAnim::StaggerValue, amount);
    });
  }
  if (movement && jumpAnim)
    movement->OnJump.Add(&owner, [&anim, &params] { params.SetTrigger(anim.Get(), UnitAnim::Jump); });
}

void FeedMotion(UnitAnimParams& params, Animator* a, Vec2 velocity, float smoothedSpeed, const UnitBase* unit,
                const GroundChecker* ground, const StatusEffectControl* status) {
  const bool right = !unit || unit->isFacingRight;
  params.SetBool(a, UnitAnim::IsMoving, std::fabs(velocity.x) > 0.1f);
  // The sign is relative to facing: moving at -3 while facing left gives 3, and backing away at 3
  // gives -3.
  params.SetFloat(a, UnitAnim::XSpeed, right ? smoothedSpeed : -smoothedSpeed);
  params.SetFloat(a, UnitAnim::YSpeed, velocity.y);
  params.SetBool(a, UnitAnim::OnGround, ground && ground->onGround);
  params.SetBool(a, UnitAnim::IsStunned, status && status->HasStatus(StatusType::Stun));
}

}  // namespace tc
