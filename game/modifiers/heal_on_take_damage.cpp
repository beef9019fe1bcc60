/*
 * Turns each hit-point loss the damage taker reports into healing; `isActive` is read at every
 * loss, so switching it mid-run takes effect.
 */
#include "game/modifiers/heal_on_take_damage.h"

namespace tc {

TC_REGISTER_COMPONENT(HealOnTakeDamage);

void HealOnTakeDamage::FirstFrame() {
  if (!damageTaker) return;
  damageTaker->OnTakeDamageValue.Add(this, [this](float lost) {
    if (!isActive) return;
    if (UnitBase* t = healTarget.Get()) t->GainHealth(healMultiplier * lost);
    if (ParticleSystem* p = healEffect.Get()) p->Play();
  });
}

}  // namespace tc
