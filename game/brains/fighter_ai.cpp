/*
 * Runs a fighter as a state machine: it idles or wanders until SeekTarget finds a unit, chases
 * until that unit is within maxCombatRange, then picks skills in Combat, with timed steps in
 * between. FirstFrame has to run first, since it gathers the layer mask, the range and the event
 * hooks that the states depend on. Damage and stagger events write the same currentState as the
 * frame loop, so a hit can redirect the brain outside RunState.
 */
#include "game/brains/fighter_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace tc {

TC_REGISTER_COMPONENT(FighterAI);

namespace {
// A state change marked "now" runs the new state at once; more than this many in one frame
// would be a loop between states, which the rules never make.
constexpr int kMaxStepsPerFrame = 4;
}  // namespace

void FighterAI::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
  if (!movement) movement = GetComponent<Movement>();
  if (UnitBase* u = user.Get()) {
    u->OnDeath.Add(this, [this] { Disable(); });
    u->OnTakeDamage.Add(this, [this](Damage& d) { DamageTaken(d); });
    u->OnStaggerValue.Add(this, [this](float v) { Stagger(v); });
  } else {
    Log::Warning("FighterAI on {}: no fighter unit; the brain does nothing", object().Path());
  }
  for (const AISkillBlock& block : skills) {
    if (Skill* s = block.skill.Get()) s->OnComplete.Add(this, [this] { CompleteAction(); });
    // Only grows from the value already held: ranges 2 and 5 with a smaller start give 5, the
    // distance below which Chase turns into Combat.
    maxCombatRange = std::max(maxCombatRange, block.range);
  }
  const ProjectSettings& settings = ProjectSettings::Current();
  mask_ = 0;
  for (const std::string& name : targetLayers) {
    const int index = settings.LayerIndex(name);
    if (index < 0) {
      Log::Warning("FighterAI on {}: targetLayers names '{}', which is not a layer of the project", object().Path(), name);
      continue;
    }
    // One bit per layer. Unknown names add nothing, so a list without a valid name leaves the mask
    // at 0.
    mask_ |= 1u << index;
  }
}

void FighterAI::SetLevel(AILevel level) {
  AILevelValues v;
  if (!AILevelValuesOf(level, v)) return;
  moveChance = v.moveChance;
  moveForwardChance = v.moveForwardChance;
  retreatChance = v.retreatChance;
  skipActionChance = v.skipActionChance;
}

void FighterAI::Frame() { RunState(Time::frameTime); }

// Repeats while the state keeps changing, so a chase that comes into range fights in the same
// frame. Each pass gets the full dt. Combat returns directly, so a state it sets first runs on the
// next frame.
void FighterAI::RunState(float dt) {
  for (int step = 0; step < kMaxStepsPerFrame; ++step) {
    const AIState before = currentState;
    switch (currentState) {
      case AIState::Idle:
        // The wander roll comes first; a target is looked for only in frames where it fails.
        if (Random::Value() < wanderChance) {
          currentState = AIState::Wander;
        } else if (SeekTarget()) {
          currentState = AIState::Chase;
        }
        break;
      case AIState::Wander: {
        // A new direction is drawn only when the last stretch has run out; time left over from an
        // interrupted wander is used up first.
        if (wanderTime_ <= 0) {
          if (UnitBase* u = user.Get()) u->Flip(Random::Value() > 0.5f);
          wanderTime_ = Random::Range(wanderDurationMin, wanderDurationMax);
        }
        wanderTime_ -= dt;
        if (Movement* m = movement.Get()) m->Forward();
        if (SeekTarget()) currentState = AIState::Chase;
        break;
      }
      case AIState::Chase: {
        UnitBase* t = target.Get();
        if (!t) break;
        FlipToTarget(t->object());
        if (Movement* m = movement.Get()) m->Forward();
        if (CombatRangeCheck()) currentState = AIState::Combat;
        break;
      }
      case AIState::Move:
        moveTime -= dt;
        if (Movement* m = movement.Get()) {
          if (moveForward) m->Forward();
          else m->Reverse();
        }
        if (moveTime <= 0) currentState = AIState::Combat;
        break;
      case AIState::Combat:
        Combat(dt);
        return;
    }
    if (currentState == before) return;
  }
}

void FighterAI::Combat(float dt) {
  // While an action runs, the jump timers below are not reached and stand still.
  if (isPerformingAction) return;
  UnitBase* t = target.Get();
  if (!t) return;
  if (jumpCdCounter_ > 0) jumpCdCounter_ -= dt;
  if (jumpReCdCounter_ > 0) jumpReCdCounter_ -= dt;
  // Limits the jump roll to once per jumpRecheckCooldown instead of once per frame. A jump does
  // not end the pass, so a step or a skill can follow in the same frame.
  if (jumpReCdCounter_ <= 0) {
    jumpReCdCounter_ = jumpRecheckCooldown;
    if (Random::Value() < jumpChance && jumpCdCounter_ <= 0) {
      if (Movement* m = movement.Get()) m->Jump();
      jumpCdCounter_ = jumpCooldown;
    }
  }
  // isAttacking_ is set when no skill was usable and cleared once one is picked; until then the
  // brain takes no random step.
  if (Random::Value() < moveChance && !isAttacking_) {
    moveTime = Random::Range(moveDurationMin, moveDurationMax);
    moveForward = Random::Value() < moveForwardChance;
    currentState = AIState::Move;
    return;
  }
  FlipToTarget(t->object());
  ++decisions;
  if (SkipsDraw(Random::Range(0, 100))) {
    ++skips;
    return;
  }
  const float distance = DistanceToTarget();
  float total = 0;
  std::vector<const AISkillBlock*> candidates;
  for (const AISkillBlock& block : skills) {
    if (!(block.range > distance)) continue;
    // Counts every skill in reach, usable or not, so unusable ones still take their share of the
    // draw. With a usable weight of 3 and an unusable one of 1, a draw of 2 picks the skill and
    // 3.5 picks nothing.
    total += block.weight;
    Skill* s = block.skill.Get();
    if (s && s->CanUse()) candidates.push_back(&block);
  }
  // Nothing usable in reach sends the brain forward through Chase, which returns to Combat as soon
  // as the range check passes.
  if (candidates.empty()) {
    currentState = AIState::Chase;
    isAttacking_ = true;
    return;
  }
  std::vector<float> weights;
  for (const AISkillBlock* block : candidates) weights.push_back(block->weight);
  const int pick = PickCandidate(weights, Random::Range(0.0f, total));
  if (pick < 0) return;  // the draw fell on a skill in reach that cannot be used now
  // If Use reports false, the brain is not held and decides again on the next frame.
  isPerformingAction = candidates[static_cast<size_t>(pick)]->skill->Use();
  isAttacking_ = false;
}

// Walks a running sum: weights 3 and 2 with x = 4 give sums 3 and 5, so index 1. An empty list, or
// an x above the whole sum, gives -1.
int FighterAI::PickCandidate(const std::vector<float>& weights, float x) {
  float sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (sum >= x) return static_cast<int>(i);
  }
  return -1;
}

// A draw equal to the chance also skips: at 15, draws 0 to 15 skip, and at 0 a draw of 0 still
// does.
bool FighterAI::SkipsDraw(int draw) const { return !(static_cast<float>(draw) > skipActionChance); }

bool FighterAI::SeekTarget() {
  std::vector<Collider2D*> found;
  const Vec2 here = object().position().xy();
  Physics2D::OverlapCircle(here, targetRange, mask_, found);
  UnitBase* best = nullptr;
  float bestDistance = 0;
  std::vector<UnitBase*> seen;
  for (Collider2D* c : found) {
    UnitBase* u = c->object().GetComponentInParent<UnitBase>();
    // A unit with several colliders is measured once, and the brain's own unit is never a target.
    if (!u || u == user.Get() || std::find(seen.begin(), seen.end(), u) != seen.end()) continue;
    seen.push_back(u);
    const float d = (u->object().position().xy() - here).Length();
    if (!best || d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  }
  // Finding nobody leaves the previous target in place.
  if (!best) return false;
  target = best;
  return true;
}

void FighterAI::FlipToTarget(const SceneObject& other) {
  UnitBase* u = user.Get();
  if (!u) return;
  const float otherX = other.position().x, ownX = u->object().position().x;
  // Equal x changes nothing, so a target straight above or below does not make the fighter flip
  // back and forth.
  if (otherX > ownX && !u->isFacingRight) u->Flip(true);
  else if (otherX < ownX && u->isFacingRight) u->Flip(false);
}

float FighterAI::DistanceToTarget() const {
  const UnitBase* t = target.Get();
  // A missing target counts as immensely far away, which puts it out of any ordinary skill range.
  if (!t) return 1e30f;
  return (t->object().position().xy() - object().position().xy()).Length();
}

bool FighterAI::CombatRangeCheck() const { return target && DistanceToTarget() < maxCombatRange; }

void FighterAI::StartStep(bool forward) {
  moveTime = Random::Range(moveDurationMin, moveDurationMax);
  moveForward = forward;
  currentState = AIState::Move;
}

void FighterAI::DamageTaken(Damage&) {
  switch (currentState) {
    case AIState::Wander: currentState = AIState::Chase; break;
    // A hit during a chase starts combat even out of range; if no skill reaches, Combat falls back
    // to Chase.
    case AIState::Chase: currentState = AIState::Combat; break;
    case AIState::Move: currentState = AIState::Chase; break;
    case AIState::Idle:
    case AIState::Combat: break;
  }
}

void FighterAI::Stagger(float value) {
  // Exactly 100 is not enough. The retreat step replaces whatever state the brain was in.
  if (value > 100 && Random::Value() < retreatChance) StartStep(false);
}

}  // namespace tc
