/*
 * Takes CheckCondition's value from 1 to get the fill, so 0.25 leaves three quarters covered.
 * Without a cover or a cooldown, Frame leaves the fill as it was.
 */
#include "game/battlehud/ui_cooldown_cover.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/skills/condition_cooldown.h"

namespace tc {

TC_REGISTER_COMPONENT(UICooldownCover);

void UICooldownCover::FirstFrame() {
  if (!cooldownCover) cooldownCover = GetComponent<Image>();
  if (!cooldown) Log::Warning("Cooldown Cover has no Condition Cooldown attached!");
}

void UICooldownCover::Frame() {
  Image* cover = cooldownCover.Get();
  ConditionCooldown* cd = cooldown.Get();
  if (!cover || !cd) return;
  cover->SetFillAmount(1 - cd->CheckCondition());
}

}  // namespace tc
