/*
 * Writes a random length into the target's cooldown at the start and, if asked, again from the
 * target's use event.
 */
#include "game/skills/cooldown_randomizer.h"

#include "engine/core/random.h"

namespace tc {

TC_REGISTER_COMPONENT(CooldownRandomizer);

void CooldownRandomizer::FirstFrame() {
  ConditionCooldown* condition = target.Get();
  if (!condition) return;
  RandomizeCooldown();
  if (reRandomizeOnUse) condition->OnUse.Add(this, [this] { RandomizeCooldown(); });
}

void CooldownRandomizer::RandomizeCooldown() {
  // Looked up again because the event may call this long after the first frame.
  if (ConditionCooldown* condition = target.Get()) condition->cooldown = Random::Range(minCd, maxCd);
}

}  // namespace tc
