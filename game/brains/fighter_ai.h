#pragma once
// The arena opponent's brain: idle or wander until a target is found, chase it into the reach of
// the longest skill, then fight: jump now and then, step forward or back, pick a skill in reach
// by weighted chance. Hits push it toward combat; heavy staggers may make it back away.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/brains/ai_level.h"

namespace tc {

class UnitBase;
class Movement;
class Skill;
class SceneObject;
struct Damage;

enum class AIState { Idle = 0, Combat = 1, Wander = 2, Chase = 3, Move = 4 };
TC_ENUM(AIState, Idle, Combat, Wander, Chase, Move)

/// One skill the brain may use: considered only while the target is nearer than `range`.
struct AISkillBlock {
  TC_RECORD(AISkillBlock)
  Ref<Skill> skill;
  float range = 0;   // world units
  float weight = 1;  // relative chance of being picked

  template <class D>
  static void Describe(D& d) {
    d.Field("skill", &AISkillBlock::skill);
    d.Field("range", &AISkillBlock::range);
    d.Field("weight", &AISkillBlock::weight);
  }
};

/// Calls the skills' `Use` and the movement directly, not the player's command layer. The
/// arena keeps it disabled through the countdown; a stun disables it for its length.
class FighterAI : public Component {
  TC_COMPONENT(FighterAI, Component)
  Ref<UnitBase> user;
  Ref<Movement> movement;
  std::vector<AISkillBlock> skills;  // in priority order for the weighted pick
  bool isPerformingAction = false;
  AIState currentState = AIState::Idle;
  Ref<UnitBase> target;
  float targetRange = 30;  // world units: radius of the target search
  float chaseRange = 0;    // carried; not read
  float maxCombatRange = 0;  // raised on the first frame to the longest skill range
  float wanderChance = 0;    // per idle frame
  float wanderDurationMin = 1, wanderDurationMax = 2;  // seconds
  float moveChance = 0.3f;         // per combat decision: step instead of attacking
  float jumpChance = 0.2f;         // per jump check
  float jumpRecheckCooldown = 1;   // seconds between jump checks
  float jumpCooldown = 2;          // seconds after a jump before the next
  float moveDurationMin = 0.3f, moveDurationMax = 0.8f;  // seconds of one step
  float moveForwardChance = 0.7f;
  float moveTime = 0;
  bool moveForward = true;
  float retreatChance = 0.4f;   // after a stagger above 100
  float skipActionChance = 15;  // percent: a draw from 0 to 99 not above it skips the decision
  std::vector<std::string> targetLayers;  // layer names; the fighter's own must not be among them

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &FighterAI::user);
    d.Field("movement", &FighterAI::movement);
    d.Field("skills", &FighterAI::skills);
    d.Field("isPerformingAction", &FighterAI::isPerformingAction);
    d.Field("currentState", &FighterAI::currentState);
    d.Field("target", &FighterAI::target);
    d.Field("targetRange", &FighterAI::targetRange);
    d.Field("chaseRange", &FighterAI::chaseRange);
    d.Field("maxCombatRange", &FighterAI::maxCombatRange);
    d.Field("wanderChance", &FighterAI::wanderChance);
    d.Field("wanderDurationMin", &FighterAI::wanderDurationMin);
    d.Field("wanderDurationMax", &FighterAI::wanderDurationMax);
    d.Field("moveChance", &FighterAI::moveChance);
    d.Field("jumpChance", &FighterAI::jumpChance);
    d.Field("jumpRecheckCooldown", &FighterAI::jumpRecheckCooldown);
    d.Field("jumpCooldown", &FighterAI::jumpCooldown);
    d.Field("moveDurationMin", &FighterAI::moveDurationMin);
    d.Field("moveDurationMax", &FighterAI::moveDurationMax);
    d.Field("moveForwardChance", &FighterAI::moveForwardChance);
    d.Field("moveTime", &FighterAI::moveTime);
    d.Field("moveForward", &FighterAI::moveForward);
    d.Field("retreatChance", &FighterAI::retreatChance);
    d.Field("skipActionChance", &FighterAI::skipActionChance);
    d.Field("targetLayers", &FighterAI::targetLayers);
  }

  /// Listens to the fighter's death, hits, staggers and the blocks' skill completions; raises
  /// `maxCombatRange` to the longest block range.
  void FirstFrame() override;
  /// One step of the state machine.
  void Frame() override;

  /// Nearest unit on `targetLayers` within `targetRange`; false (keeping `target`) when none.
  bool SeekTarget();
  void FlipToTarget(const SceneObject& other);
  bool CombatRangeCheck() const;
  /// Writes the four values of `level`; a value outside the levels changes nothing.
  void SetLevel(AILevel level);

  /// Whether a combat decision with the whole-number draw `draw` (0 to 99) does nothing: a draw
  /// not greater than `skipActionChance` skips, so 0 skips even at a chance of 0.
  bool SkipsDraw(int draw) const;

  /// The candidate a weighted pick with draw `x` falls on: walking `weights` (the usable blocks in
  /// reach, in order) the first whose running sum is at least `x`; -1 when the walk ends first,
  /// as it may, since the draw's range also counts blocks in reach that cannot be used now.
  static int PickCandidate(const std::vector<float>& weights, float x);

  /// Combat decisions reached (past the step chance) and how many of them were skipped.
  int decisions = 0;
  int skips = 0;

 private:
  void RunState(float dt);
  void Combat(float dt);
  void StartStep(bool forward);
  void DamageTaken(Damage& damage);
  void Stagger(float value);
  void CompleteAction() { isPerformingAction = false; }
  void Disable() { SetEnabled(false); }
  float DistanceToTarget() const;
  bool isAttacking_ = false;
  float wanderTime_ = 0;
  float jumpReCdCounter_ = 0;
  float jumpCdCounter_ = 0;
  uint32_t mask_ = 0;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "game/skills/skill.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"
