/*
 * Turns events of a unit and its movement into particles and sounds. The first frame fills the
 * empty references and subscribes one handler per event; nothing is polled after that.
 */
#include "game/vfx/player_vx.h"

#include "game/units/damage.h"
#include "game/vfx/enemy_vx.h"

namespace tc {

TC_REGISTER_COMPONENT(PlayerVx);

void PlayerVx::FirstFrame() {
  if (!player) player = GetComponentInParent<UnitBase>();
  UnitBase* unit = player.Get();
  if (!motor && unit) motor = unit->GetComponent<Movement>();
  if (!soundPlayer && unit) soundPlayer = unit->GetComponent<AudioSource>();
  // Subscribed before the unit check, so an assigned motor still drives the boosters when no unit
  // was found.
  if (Movement* m = motor.Get()) m->OnJump.Add(this, [this] { Jumped(); });
  if (!unit) return;
  unit->OnTakeDamage.Add(this, [this](Damage& d) { Hurt(d); });
  unit->OnDeath.Add(this, [this] { Died(); });
  unit->OnHealValue.Add(this, [this](float amount) { Healed(amount); });
}

void PlayerVx::Jumped() {
  for (const Ref<ParticleSystem>& b : boosters)
    if (ParticleSystem* p = b.Get()) p->Play();
  if (AudioSource* s = soundPlayer.Get(); s && boosterSound) s->PlayOneShot(boosterSound);
}

void PlayerVx::Hurt(const Damage& damage) {
  // A hit equal to the threshold passes, so with the default of 0 a hit of 0 damage does too.
  if (damage.damage < hurtSoundThreshold) return;
  PlayOneOf(soundPlayer.Get(), hurtSounds, soundStream_, *this);
}

void PlayerVx::Died() {
  if (AudioSource* s = soundPlayer.Get(); s && deathSound) s->PlayOneShot(deathSound);
}

void PlayerVx::Healed(float amount) {
  if (amount < healEffectThreshold) return;
  if (ParticleSystem* p = healEffect.Get()) p->Play();
}

}  // namespace tc
