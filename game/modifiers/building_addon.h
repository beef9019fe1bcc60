#pragma once
// Turns the fragments of a shattered building into small units of their own.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "game/modifiers/shatter_addon.h"
#include "game/units/affinity.h"

namespace tc {

/// An add-on of the sprite shatterer: every new fragment gets an audio source, a `UnitBase`
/// with `fragmentHealth` hit points on `fragmentAffinity`'s side, colliders that turn to
/// triggers when it dies, and one of `deathSounds` to play then.
class BuildingAddon : public Component, public ShatterAddon {
  TC_COMPONENT(BuildingAddon, Component)
  Affinity fragmentAffinity = Affinity::Neutral;
  float fragmentHealth = 0;
  std::vector<AssetRef<AudioClip>> deathSounds;
  float audioVolume = 1;  // 0..1
  float audioPitch = 1;   // playback speed factor

  template <class D>
  static void Describe(D& d) {
    d.Field("fragmentAffinity", &BuildingAddon::fragmentAffinity);
    d.Field("fragmentHealth", &BuildingAddon::fragmentHealth);
    d.Field("deathSounds", &BuildingAddon::deathSounds);
    d.Field("audioVolume", &BuildingAddon::audioVolume);
    d.Field("audioPitch", &BuildingAddon::audioPitch);
  }

  /// Makes a unit of each fragment, in order.
  void OnFragmentsGenerated(const std::vector<SceneObject*>& fragments) override;
};

}  // namespace tc
