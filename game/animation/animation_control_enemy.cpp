/*
 * Mirrors an enemy's motion, ground contact, stun and skill use into its animator's parameters.
 * FirstFrame attaches handlers that fire later, on events, while Frame polls the rest; both write
 * through params_ and so share its cached ids.
 */
#include "game/animation/animation_control_enemy.h"

#include <cmath>

#include "game/animation/unit_anim_feed.h"
#include "game/units/damage.h"

namespace tc {

TC_REGISTER_COMPONENT(AnimationControlEnemy);

void AnimationControlEnemy::FirstFrame() {
  if (!body) body = GetComponent<Rigidbody2D>();
  if (!ai) ai = GetComponent<EnemyBasicAI>();
  if (!statusControl) statusControl = GetComponent<StatusEffectControl>();
  if (!unit) unit = GetComponent<UnitBase>();
  // The position sets the trigger number: the first slot fires "attack1".
  const Ref<Skill>* skills[] = {&attack1, &attack2, &attack3};
  FeedSkillTriggers(*this, anim, params_, skills);
  if (UnitBase* u = unit.Get()) {
    u->OnDeath.Add(this, [this] { params_.SetBool(anim.Get(), UnitAnim::IsDead, true); });
    u->OnTakeDamage.Add(this, [this](Damage& d) {
      // The bound is inclusive and read at each hit, so at the default 0 even a packet of 0 damage
      // triggers.
      if (d.damage >= hurtAnimThreshold) params_.SetTrigger(anim.Get(), UnitAnim::TakeDamage);
    });
  }
}

void AnimationControlEnemy::Frame() {
  Animator* a = anim.Get();
  if (!a) return;
  const Vec2 v = body ? body->velocity() : Vec2{};
  params_.SetBool(a, UnitAnim::IsMoving, std::fabs(v.x) > 0.01f);
  params_.SetFloat(a, UnitAnim::XSpeed, -v.x);
  params_.SetFloat(a, UnitAnim::YSpeed, v.y);
  // Without a checker this enemy counts as grounded; the shared FeedMotion writes false in that
  // case.
  params_.SetBool(a, UnitAnim::OnGround, !onGroundChk || onGroundChk->onGround);
  if (StatusEffectControl* s = statusControl.Get()) params_.SetBool(a, UnitAnim::IsStunned, s->HasStatus(StatusType::Stun));
}

}  // namespace tc
