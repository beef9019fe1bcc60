/*
 * Drives a unit frame by frame: wait out a stagger, keep or pick a target, turn, adjust height,
 * then walk or attack. Each stage can end the frame, so their order sets the priorities. The
 * stagger handler works from outside that flow, setting the timer that Frame counts down and
 * stopping the skills at once.
 */
#include "game/skills/sparring_brain.h"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tc {

TC_REGISTER_COMPONENT(SparringBrain);

namespace {
// Closer than this (world units, horizontally) the brain does not turn, so two units standing
// on top of each other do not flip every frame.
constexpr float kTurnDeadZone = 0.2f;
}  // namespace

void SparringBrain::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
  if (!movement) movement = GetComponentInParent<Movement>();
  if (UnitBase* u = user.Get()) {
    u->OnStaggerValue.Add(this, [this](float stagger) {
      if (stagger < staggerThreshold) return;
      ++staggers;
      // Set rather than added to, so a second stagger during the hold restarts the full time.
      staggerTimer_ = staggerTime;
      CancelSkills();
    });
  }
}

UnitBase* SparringBrain::FindTarget() const {
  UnitBase* self = user.Get();
  UnitBase* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (UnitBase* u : world().FindAll<UnitBase>()) {
    if (u == self || u->isDead || u->affinity == self->affinity) continue;
    const float d = Vec3::Distance(u->object().position(), self->object().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = u;
    }
  }
  return best;
}

bool SparringBrain::Busy() const {
  for (auto& s : skills)
    if (Skill* skill = s.Get(); skill && skill->inUse) return true;
  return false;
}

void SparringBrain::Frame() {
  UnitBase* self = user.Get();
  if (!self || self->isDead) return;
  // The frame that uses up the timer still returns; the brain acts again on the next one.
  if (staggerTimer_ > 0) {
    staggerTimer_ -= Time::DeltaTime();
    return;
  }
  // A living target is kept even when another unit comes nearer; the search runs only once it is
  // dead or gone.
  if (!target || target->isDead) target = FindTarget();
  UnitBase* foe = target.Get();
  if (!foe) return;

  const Vec3 from = self->object().position(), to = foe->object().position();
  const float dx = to.x - from.x, dy = to.y - from.y;
  if (std::fabs(dx) > kTurnDeadZone && self->isFacingRight != (dx > 0)) self->Flip(dx > 0);
  // Checked after turning, so the unit keeps facing its foe during a skill but neither moves nor
  // starts another.
  if (Busy()) return;

  Movement* m = movement.Get();
  if (m) {
    if (dy < -heightTolerance) m->GroundPhase();
    else if (dy > heightTolerance) m->Jump();
  }
  if (std::fabs(dx) > attackRange) {
    if (m) m->Forward();
    return;
  }
  // Use returns false for a skill that is not ready, which passes the turn to the next; at most
  // one starts per frame.
  for (auto& s : skills)
    if (Skill* skill = s.Get(); skill && skill->Use()) break;
}

void SparringBrain::CancelSkills() {
  for (auto& s : skills)
    if (Skill* skill = s.Get()) skill->Stop();
}

}  // namespace tc
