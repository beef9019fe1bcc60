/*
 * Each frame deals with the ad and result buttons first, then plays the fighter through the
 * controls' proxy. Decide runs at the pace set by reactionTime and leaves its walking choice in
 * walk_, which Frame repeats as a move command until the next look. Strikes and blocks are sent
 * once, at the look itself, and counted as sent.
 */
#include "game/autopilot/duel_autopilot.h"

#include "game/autopilot/button_watch.h"

#include <cmath>

#include "engine/core/launch_options.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/brains/hero_controller.h"
#include "game/brains/player_controller.h"
#include "game/skills/skill.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(DuelAutopilot);

namespace {

// The fighter's skill slots, as its buttons are laid out.
constexpr int kPunch = 0, kKick = 1, kBlock = 2, kSpecial = 3;
// Seconds between two blocks: a player does not hold the guard up all the time.
constexpr float kBlockPause = 2.0f;

// A slot past the end of the hero's skills, or an empty one, counts as not ready.
bool Ready(HeroController& hero, int slot) {
  if (slot >= static_cast<int>(hero.skills.size())) return false;
  Skill* s = hero.skills[static_cast<size_t>(slot)].Get();
  return s && !s->inUse && s->CanUse();
}

// The opponent, as the screen shows it: the nearest living unit of the other side that is a
// fighter (it has a hero controller of its own).
UnitBase* Opponent(World& world, const UnitBase& me) {
  UnitBase* best = nullptr;
  float bestDistance = 0;
  for (HeroController* h : world.FindAll<HeroController>()) {
    UnitBase* u = h->user.Get();
    if (!u || u == &me || u->isDead || u->affinity == me.affinity) continue;
    const float d = std::fabs(u->object().position().x - me.object().position().x);
    if (!best || d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  }
  return best;
}


}  // namespace

bool DuelAutopilot::Active() const { return alwaysOn || (LaunchOptions::autopilot && !LaunchOptions::arenaAi); }

void DuelAutopilot::Frame() {
  if (!Active()) return;
  // Comes before the fighter checks, which return early when the player is dead or no opponent is
  // left, just when a result screen needs pressing.
  PressOn();
  PlayerControllerProxy* p = proxy.Get();
  PlayerController* control = p ? p->control.Get() : nullptr;
  UnitBase* me = control ? control->user.Get() : nullptr;
  HeroController* hero = control ? control->controller.Get() : nullptr;
  if (!me || !hero || me->isDead || !control->IsEnabled()) return;
  UnitBase* them = Opponent(world(), *me);
  if (!them) return;
  // Starts at a huge value, so the first block need not wait out kBlockPause.
  sinceBlock_ += Time::frameTime;
  untilLook_ -= Time::frameTime;
  if (untilLook_ <= 0) {
    untilLook_ = reactionTime;
    Decide(*me, *them, *hero);
  }
  // A held direction: the walk is a command of every frame.
  if (walk_ > 0) p->MoveRight();
  else if (walk_ < 0) p->MoveLeft();
}

void DuelAutopilot::Decide(UnitBase& me, UnitBase& them, HeroController& hero) {
  PlayerControllerProxy& p = *proxy;
  const float dx = them.object().position().x - me.object().position().x;
  const float distance = std::fabs(dx);
  // Cleared ahead of the early returns, so an attack, a block or an action in progress also ends
  // the walk.
  walk_ = 0;
  bool theyStrike = false;
  if (auto* theirs = them.object().GetComponent<HeroController>())
    for (const Ref<Skill>& s : theirs->skills)
      if (s && s->inUse && s->abilityClass != "defence") theyStrike = true;
  if (hero.isPerformingAction) return;
  if (theyStrike && distance < blockRange && sinceBlock_ > kBlockPause && Ready(hero, kBlock)) {
    p.Attack3();
    ++blocks;
    sinceBlock_ = 0;
    return;
  }
  Button* ult = ultimateButton.Get();
  // Tested before punching, whose branch returns in any case: at distance 2.5 the default ranges
  // of both match.
  if (distance < ultimateRange && ult && ult->IsInteractable()) {
    p.Attack5();
    ++ultimates;
    return;
  }
  if (distance < punchRange) {
    // With punches at 2, 5 or 8 a ready kick goes first; kicking leaves that count alone, so only
    // another punch moves the cycle on.
    if (Ready(hero, kKick) && punches % 3 == 2) {
      p.Attack2();
      ++kicks;
    } else if (Ready(hero, kPunch)) {
      p.Attack1();
      ++punches;
    }
    return;
  }
  if (distance < specialRange && Ready(hero, kSpecial)) {
    p.Attack4();
    ++specials;
    return;
  }
  // Reached out of punching range without a usable special: dx = 6 gives 1, a walk to the right.
  walk_ = dx > 0 ? 1 : -1;
}

void DuelAutopilot::PressOn() {
  // ButtonShownFor answers false for null, so a true answer makes the click valid.
  if (Button* close = closeAdButton.Get(); ButtonShownFor(close, resultDelay, adSeen_)) {
    close->Click();
    return;
  }
  if (!LaunchOptions::playAgain && !alwaysOn) return;
  Button* next = nextButton.Get();
  Button* press = next && next->object().activeInHierarchy() ? next : restartButton.Get();
  if (ButtonShownFor(press, resultDelay, resultSeen_)) press->Click();
}

}  // namespace tc
