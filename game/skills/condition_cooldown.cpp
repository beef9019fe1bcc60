/*
 * Runs a skill's cooldown down frame by frame and reports readiness as a fraction. It is started
 * by Use or by the owner's OnComplete, depending on cooldownOnComplete.
 */
#include "game/skills/condition_cooldown.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(ConditionCooldown);

void ConditionCooldown::FirstFrame() {
  if (!cooldownOnComplete) return;
  Skill* skill = owner ? owner.Get() : GetComponent<Skill>();
  if (!skill) {
    Log::Info("Cooldown no owner");
    return;
  }
  skill->OnComplete.Add(this, [this] { UseOnComplete(); });
}

void ConditionCooldown::Frame() {
  // It may dip below 0 for one frame; readiness only asks for 0 or less.
  if (currentCooldown > 0) currentCooldown -= Time::DeltaTime();
  else currentCooldown = 0;
}

float ConditionCooldown::CheckCondition() {
  // Handled apart because the fraction below would divide by 0.
  if (cooldown == 0) return currentCooldown <= 0 ? 1.0f : 0.0f;
  // With a cooldown of 8 and 2 s left this gives 0.75.
  return 1 - currentCooldown / cooldown;
}

void ConditionCooldown::Use() {
  if (!cooldownOnComplete) currentCooldown = cooldown;
  OnUse.Raise();
}

}  // namespace tc
