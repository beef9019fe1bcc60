/*
 * Drives an arena fighter's animator. FirstFrame subscribes to the skills, the unit, the movement
 * and the game master, and Frame smooths the horizontal speed before FeedMotion writes it with the
 * other polled values.
 */
#include "game/animation/animation_control_hero.h"

#include "engine/core/time.h"
#include "game/animation/unit_anim_feed.h"
#include "game/arena/fighter_game_master.h"

namespace tc {

TC_REGISTER_COMPONENT(AnimationControlHero);

void AnimationControlHero::FirstFrame() {
  if (!body) body = GetComponent<Rigidbody2D>();
  if (!heroController) heroController = GetComponent<HeroController>();
  if (!statusController) statusController = GetComponent<StatusEffectControl>();
  if (!unit) unit = GetComponent<UnitBase>();
  const Ref<Skill>* skills[] = {&attack1, &attack2, &attack3, &attack4, &attack5, &attack6, &attack7};
  FeedSkillTriggers(*this, anim, params_, skills);
  FeedStaggerAndDeath(*this, anim, params_, unit.Get(), lcm.Get(), jumpAnim, hurtAnimThreshold);
  // The master is looked up only here, once, so it must already hold its instance.
  if (FighterGameMaster* master = FighterGameMaster::instance.Get())
    master->OnGameOver.Add(this, [this] { params_.SetBool(anim.Get(), UnitAnim::IsWin, true); });
}

void AnimationControlHero::Frame() {
  Animator* a = anim.Get();
  if (!a) return;
  const Vec2 v = body ? body->velocity() : Vec2{};
  // With maxXDelta 10 and a frame of 0.02 s, a gap of 30 closes by 0.2 in this frame.
  xSpeed_ = SmoothedSpeed(xSpeed_, v.x, minXDelta, maxXDelta, maxXDelta * Time::frameTime);
  FeedMotion(params_, a, v, xSpeed_, unit.Get(), onGroundChk.Get(), statusController.Get());
}

}  // namespace tc
