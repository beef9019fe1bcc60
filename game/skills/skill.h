#pragma once
// A unit's ability: ordered conditions that decide and pay, ordered actions that do the work.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "game/skills/skill_action.h"
#include "game/skills/skill_condition.h"
#include "game/units/affinity.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_base.h"
#include "game/units/unit_events.h"

namespace tc {

/// How a skill runs its actions.
enum class ActionExecution {
  Series = 0,     // one at a time, each after the previous one raised OnComplete
  Parallel = 1,   // all at once, at the moment of use
  Animation = 2,  // one at a time, each when the animation signals the next step
};
TC_ENUM(ActionExecution, Series, Parallel, Animation)

/// Whether a skill is a single blow or held; part of the vocabulary, read by nothing yet.
enum class SkillType { Instant = 0, Sustained = 1 };
TC_ENUM(SkillType, Instant, Sustained)

/// A skill on a scene object inside its unit. `Use` checks and pays the conditions and runs
/// the actions as a routine of this component; the use ends after the wind-down, by `Stop`, or
/// by the failsafe, and every use raises `OnComplete` exactly once.
class Skill : public Component {
  TC_COMPONENT(Skill, Component)
  std::string abilityName;
  std::string abilityClass;
  std::string abilityIcon;  // sprite name ("atlas/name") shown on the skill's button
  std::vector<Ref<SkillAction>> actions;        // in execution order
  std::vector<Ref<SkillCondition>> conditions;  // in evaluation and payment order
  ActionExecution actionExecution = ActionExecution::Series;
  bool continuous = false;  // pay again every physics step while in use; stop when that fails
  bool inUse = false;
  float skillWindDownTime = 0;  // seconds after the last action before the use completes
  bool autoUse = false;
  float failsafeStopTime = 3;  // seconds a use may run before it is stopped by force
  Ref<UnitBase> user;
  Affinity affinity = Affinity::Player;
  Ref<StatusEffectControl> statusControl;

  /// At the end of every successful `Use`.
  SimpleEvent OnUse;
  /// Whenever one of the skill's actions reports damage dealt.
  NumberParamEvent OnDamageDealt;
  /// When a use ends, normally or by `Stop`; once per use.
  SimpleEvent OnComplete;

  template <class D>
  static void Describe(D& d) {
    d.Field("abilityName", &Skill::abilityName);
    d.Field("abilityClass", &Skill::abilityClass);
    d.Field("abilityIcon", &Skill::abilityIcon);
    d.Field("actions", &Skill::actions);
    d.Field("conditions", &Skill::conditions);
    d.Field("actionExecution", &Skill::actionExecution);
    d.Field("continuous", &Skill::continuous);
    d.Field("inUse", &Skill::inUse);
    d.Field("skillWindDownTime", &Skill::skillWindDownTime);
    d.Field("autoUse", &Skill::autoUse);
    d.Field("failsafeStopTime", &Skill::failsafeStopTime);
    d.Field("user", &Skill::user);
    d.Field("affinity", &Skill::affinity);
    d.Field("statusControl", &Skill::statusControl);
    d.Field("animReady", &Skill::animReady);
    d.Field("useCount", &Skill::useCount);
    d.Method("Use", &Skill::Use);
    d.Method("Stop", &Skill::Stop);
    d.Method("UseConditions", &Skill::UseConditions);
    d.Method("AnimationNext", &Skill::AnimationNext);
    d.Method("TriggerOnDamageDealt", &Skill::TriggerOnDamageDealt);
  }

  /// Finds the owning unit (copying its side and status list) and listens to the actions'
  /// damage reports.
  void FirstFrame() override;
  /// Uses the skill by itself when `autoUse` is set and it can be used.
  void Frame() override;
  /// Pays a continuous skill's conditions again, or stops it when they fail.
  void PhysicsStep() override;

  /// Starts a use: true when it started; false, paying nothing, when in use or not usable.
  virtual bool Use();
  /// True unless the unit is stunned or a condition is below 1 (every condition is evaluated).
  virtual bool CanUse();
  /// The smallest readiness of the conditions, at most 1 (1 with none).
  virtual float CanUseState();
  /// Ends the use at once: routines and delayed calls of the skill stop, every action is told
  /// to `Complete`, `OnComplete` is raised. Nothing happens when idle.
  void Stop();
  /// Pays every condition, in list order.
  void UseConditions();
  /// The animation's signal for the next step of an `Animation` skill.
  void AnimationNext() { animReady = true; }
  void TriggerOnDamageDealt(float num) { OnDamageDealt.Raise(num); }

 private:
  Routine Sequence(uint64_t use);
  Routine Failsafe(uint64_t use);
  /// True while use number `use` is the one running.
  bool Running(uint64_t use) const { return inUse && use == useCount; }
  void ForgetWaitedAction();
  void FinishUse();

  bool animReady = false;
  uint64_t useCount = 0;  // numbers the uses, so a routine of an ended use never acts again
  RoutineHandle failsafe_;
  // The action a Series use waits for, and its completion handler.
  Ref<SkillAction> waitedAction_;
  SimpleEvent::Id waitedHandler_ = 0;
};

}  // namespace tc
