#include "game/animation/animation_control_player.h"

#include <cmath>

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
  xSpeed_ = SmoothedSpeed(xSpeed_, v.x, minXDelta, maxXDelta, maxXDelta);
  const bool right = !unit || unit->isFacingRight;
  params_.SetBool(a, UnitAnim::IsMoving, std::fabs(v.x) > 0.1f);
  params_.SetFloat(a, UnitAnim::XSpeed, right ? xSpeed_ : -xSpeed_);
  params_.SetFloat(a, UnitAnim::YSpeed, v.y);
  params_.SetBool(a, UnitAnim::OnGround, onGroundChk && onGroundChk->onGround);
  params_.SetBool(a, UnitAnim::IsStunned, sc && sc->HasStatus(StatusType::Stun));
  ActionGrabThrow* grab = grabObject.Get();
  params_.SetBool(a, UnitAnim::GrabbedObject, grab && grab->grabbedObjectCount > 0);
  params_.SetBool(a, UnitAnim::GrabbedWeapon, grab && grab->isWeaponized);
  if (RageMode* r = rage.Get()) params_.SetBool(a, UnitAnim::IsRaging, r->rageActive);
}

}  // namespace tc
