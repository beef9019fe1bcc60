#pragma once
// Plays a sound when a unit dies.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death, plays `audioClip` once on `audioSource`, over whatever it plays.
class PlaySoundOnDeath : public Component {
  TC_COMPONENT(PlaySoundOnDeath, Component)
  Ref<UnitBase> target;           // its own unit when empty
  Ref<AudioSource> audioSource;   // its own when empty
  AssetRef<AudioClip> audioClip;  // optional

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &PlaySoundOnDeath::target);
    d.Field("audioSource", &PlaySoundOnDeath::audioSource);
    d.Field("audioClip", &PlaySoundOnDeath::audioClip);
  }

  /// Takes its own unit and audio source when none are set.
  void Created() override;
  /// Listens to the unit's death.
  void FirstFrame() override;

 private:
  void Death();
};

}  // namespace tc
