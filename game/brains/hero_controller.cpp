/*
 * Turns hero commands into skill, jump and walk calls behind one lock, isPerformingAction.
 * UseSkill takes the lock, and the skill's completion event, hooked up on the first frame,
 * releases it. A strong stagger stops the skills, takes the lock again and schedules its release.
 * Walking ignores the lock.
 */
#include "game/brains/hero_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(HeroController);

void HeroController::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
  if (UnitBase* unit = user.Get()) {
    unit->OnDeath.Add(*this, [this] { Disable(); });
    unit->OnStaggerValue.Add(*this, [this](float value) { Stagger(value); });
  } else {
    Log::Error("HeroController on {} has no unit", object().Path());
  }
  for (auto& s : skills)
    if (Skill* skill = s.Get()) skill->OnComplete.Add(*this, [this] { CompleteAction(); });
}

void HeroController::UseSkill(int skillId) {
  if (isPerformingAction) return;
  // The sign is tested before the cast, since -1 as size_t would be huge, and the bounds before
  // the element is read.
  if (skillId < 0 || static_cast<size_t>(skillId) >= skills.size() || !skills[static_cast<size_t>(skillId)]) {
    Log::ErrorOnce(fmt::format("hero-slot:{}:{}", object().Path(), skillId),
                   fmt::format("HeroController on {} has no skill in slot {}", object().Path(), skillId));
    return;
  }
  // Must be cleared before Use, which can run CompleteAction before it returns.
  completedDuringUse_ = false;
  const bool started = skills[static_cast<size_t>(skillId)]->Use();
  isPerformingAction = started && !completedDuringUse_;
}

void HeroController::Jump() {
  if (isPerformingAction) return;
  if (Movement* m = movement.Get()) m->Jump();
}

void HeroController::MoveForward() {
  if (Movement* m = movement.Get()) m->Forward();
}

void HeroController::MoveReverse() {
  if (Movement* m = movement.Get()) m->Reverse();
}

void HeroController::CompleteAction() {
  isPerformingAction = false;
  completedDuringUse_ = true;
}

// Scales linearly up to the cap: with 300 and 0.75, a stagger of 150 gives 0.375 seconds and 600
// gives 0.75. A maximum of zero or less would break the division, so it yields the full duration.
float HeroController::StaggerDuration(float staggerValue) const {
  if (maxStaggerValue <= 0) return maxStaggerDuration;
  return maxStaggerDuration * std::min(maxStaggerValue, staggerValue) / maxStaggerValue;
}

void HeroController::Stagger(float staggerValue) {
  if (!(staggerValue >= kStaggerThreshold)) return;
  // A running skill completes as it stops, which clears the lock; the stagger sets it again.
  for (auto& s : skills)
    if (Skill* skill = s.Get()) skill->Stop();
  isPerformingAction = true;
  Schedule("CompleteAction", StaggerDuration(staggerValue));
}

void HeroController::CancelSkills() {
  for (auto& s : skills)
    if (Skill* skill = s.Get()) skill->Stop();
}

}  // namespace tc
