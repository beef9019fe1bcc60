#include "game/skills/skill.h"

#include <memory>

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(Skill);

void Skill::FirstFrame() {
  if (UnitBase* unit = GetComponentInParent<UnitBase>()) {
    user = unit;
    affinity = unit->affinity;
    // The unit may not have had its own first frame yet; its status list sits beside it.
    statusControl = unit->statusControl;
    if (!statusControl) statusControl = unit->GetComponent<StatusEffectControl>();
  }
  for (auto& a : actions)
    if (SkillAction* action = a.Get()) action->OnDamageDealt.Add(this, [this](float d) { TriggerOnDamageDealt(d); });
}

void Skill::Frame() {
  if (autoUse && CanUse()) Use();
}

void Skill::PhysicsStep() {
  if (!continuous || !inUse) return;
  if (CanUse()) UseConditions();
  else Stop();
}

bool Skill::CanUse() {
  bool result = true;
  if (StatusEffectControl* status = statusControl.Get()) result = status->CanUseSkill();
  // Every condition is evaluated, so each can refresh what it shows.
  for (auto& c : conditions)
    if (SkillCondition* condition = c.Get())
      if (condition->CheckCondition() < 1) result = false;
  return result;
}

float Skill::CanUseState() {
  float state = 1;
  for (auto& c : conditions)
    if (SkillCondition* condition = c.Get()) {
      // A condition that cannot say (not a number) never lowers readiness.
      float v = condition->CheckCondition();
      if (v < state) state = v;
    }
  return state;
}

bool Skill::Use() {
  if (inUse || !CanUse()) return false;
  inUse = true;
  const uint64_t use = ++useCount;
  // The sequence's first step runs here: the first action (or all of them) before payment.
  StartRoutine(Sequence(use));
  UseConditions();
  OnUse.Raise();
  return true;
}

void Skill::UseConditions() {
  for (auto& c : conditions)
    if (SkillCondition* condition = c.Get()) condition->Use();
}

Routine Skill::Sequence(uint64_t use) {
  animReady = false;
  failsafe_ = StartRoutine(Failsafe(use));
  switch (actionExecution) {
    case ActionExecution::Series:
      for (size_t i = 0; i < actions.size() && Running(use); ++i) {
        SkillAction* action = actions[i].Get();
        if (!action) continue;
        // The flag outlives this routine: the action may complete long after a Stop.
        auto done = std::make_shared<bool>(false);
        waitedAction_ = action;
        waitedHandler_ = action->OnComplete.Add(this, [done] { *done = true; });
        action->Execute();
        if (!*done && Running(use)) {
          // A named awaitable: g++ 12 mishandles temporaries that own memory in co_await.
          Until completed([done] { return *done; });
          co_await completed;
        }
        if (!Running(use)) co_return;
        ForgetWaitedAction();
      }
      break;
    case ActionExecution::Parallel:
      for (size_t i = 0; i < actions.size() && Running(use); ++i)
        if (SkillAction* action = actions[i].Get()) action->Execute();
      break;
    case ActionExecution::Animation:
      for (size_t i = 0; i < actions.size() && Running(use); ++i) {
        SkillAction* action = actions[i].Get();
        if (!action) continue;
        if (!animReady) {
          Until signalled([this] { return animReady; });
          co_await signalled;
        }
        if (!Running(use)) co_return;
        action->Execute();
        animReady = false;
      }
      break;
  }
  if (!Running(use)) co_return;
  co_await Seconds(skillWindDownTime);
  if (!Running(use)) co_return;
  FinishUse();
}

Routine Skill::Failsafe(uint64_t use) {
  co_await Seconds(failsafeStopTime);
  if (Running(use)) Stop();
}

void Skill::FinishUse() {
  inUse = false;
  StopRoutine(failsafe_);
  failsafe_ = {};
  OnComplete.Raise();
}

void Skill::ForgetWaitedAction() {
  if (SkillAction* action = waitedAction_.Get()) action->OnComplete.Remove(waitedHandler_);
  waitedAction_.Reset();
  waitedHandler_ = 0;
}

void Skill::Stop() {
  if (!inUse) return;
  inUse = false;
  CancelScheduled();
  StopAllRoutines();
  failsafe_ = {};
  ForgetWaitedAction();
  for (auto& a : actions)
    if (SkillAction* action = a.Get()) action->Complete();
  OnComplete.Raise();
}

}  // namespace tc
