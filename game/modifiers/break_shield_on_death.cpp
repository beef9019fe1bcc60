/*
 * Links two units, so that the death of one clears the other's invulnerability.
 */
#include "game/modifiers/break_shield_on_death.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(BreakShieldOnDeath);

void BreakShieldOnDeath::FirstFrame() {
  if (shield) shield->OnDeath.Add(this, [this] { Death(); });
}

void BreakShieldOnDeath::Death() {
  UnitBase* s = shield.Get();
  if (!s) return;
  if (breakEffect) Instantiate(breakEffect, s->object().position());
  s->object().SetActive(false);
  // The owner may be gone by now; the shield has been hidden all the same.
  if (UnitBase* o = owner.Get()) o->isInvulnerable = false;
}

}  // namespace tc
