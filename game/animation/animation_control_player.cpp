/*
 * Drives the run hero's animator. Skill, stagger, death and jump handlers are attached once, and
 * each frame writes the motion through the shared FeedMotion, then the grab and rage flags that
 * only this feeder has.
 */
#include "game/animation/animation_control_player.h"

#include "game/animation/unit_anim_feed.h"

namespace tc {

TC_REGISTER_COMPONENT(AnimationControlPlayer);

void AnimationControlPlayer::FirstFrame() {
  if (!body) body = GetComponent<Rigidbody2D>();
  if (!uc) uc = GetComponent<PlayerController>();
  if (!sc) sc = GetComponent<StatusEffectControl>();
  if (!unit) unit = GetComponent<UnitBase>();
  const Ref<Skill>* skills[] = {&attack1, &attack2, &attack3, &attack4, &attack5, &attack6, &attack7};
  FeedSkillTriggers(*this, anim, params_, skills);
  FeedStaggerAndDeath(*this, anim, params_, unit.Get(), lcm.Get(), jumpAnim, hurtAnimThreshold);
}

void AnimationControlPlayer::Frame() {
  Animator* a = anim.Get();
  if (!a) return;
  const Vec2 v = body ? body->velocity() : Vec2{};
  // maxXDelta is both limit and step: with 2, and minXDelta 0, a jump from 0 to 5 shows as 2, 4,
  // 5.
  xSpeed_ = SmoothedSpeed(xSpeed_, v.x, minXDelta, maxXDelta, maxXDelta);
  FeedMotion(params_, a, v, xSpeed_, unit.Get(), onGroundChk.Get(), sc.Get());
  ActionGrabThrow* grab = grabObject.Get();
  params_.SetBool(a, UnitAnim::GrabbedObject, grab && grab->grabbedObjectCount > 0);
  params_.SetBool(a, UnitAnim::GrabbedWeapon, grab && grab->isWeaponized);
  // Without a rage reference nothing is written, so the parameter keeps its value.
  if (RageMode* r = rage.Get()) params_.SetBool(a, UnitAnim::IsRaging, r->rageActive);
}

}  // namespace tc
