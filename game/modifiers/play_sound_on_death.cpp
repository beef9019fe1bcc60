/*
 * Plays a clip when the unit dies: missing references are filled at creation, before the first
 * frame subscribes, and an unset one means silence.
 */
#include "game/modifiers/play_sound_on_death.h"

namespace tc {

TC_REGISTER_COMPONENT(PlaySoundOnDeath);

void PlaySoundOnDeath::Created() {
  if (!target) target = GetComponent<UnitBase>();
  if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void PlaySoundOnDeath::FirstFrame() {
  if (target) target->OnDeath.Add(this, [this] { Death(); });
}

void PlaySoundOnDeath::Death() {
  if (audioClip && audioSource) audioSource->PlayOneShot(audioClip);
}

}  // namespace tc
