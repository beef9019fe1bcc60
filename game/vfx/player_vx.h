#pragma once
// The runner hero's effects: jump boosters, hurt and death sounds, the heal glow.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/particle_system.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"

namespace tc {

/// Listens to its hero from the first frame on: a jump plays every booster and the booster
/// sound; a hit of at least `hurtSoundThreshold` damage plays one hurt sound; death plays the
/// death sound; a heal of at least `healEffectThreshold` plays the heal effect.
class PlayerVx : public Component {
  TC_COMPONENT(PlayerVx, Component)
  Ref<UnitBase> player;  // the nearest unit when empty
  Ref<Movement> motor;   // the player's movement when empty
  std::vector<Ref<ParticleSystem>> boosters;
  AssetRef<AudioClip> boosterSound;
  Ref<AudioSource> soundPlayer;  // the player's own when empty
  std::vector<AssetRef<AudioClip>> hurtSounds;
  AssetRef<AudioClip> deathSound;
  float hurtSoundThreshold = 0;  // raw damage of a packet
  Ref<ParticleSystem> healEffect;
  float healEffectThreshold = 0;  // hit points of one heal

  template <class D>
  static void Describe(D& d) {
    d.Field("player", &PlayerVx::player);
    d.Field("motor", &PlayerVx::motor);
    d.Field("boosters", &PlayerVx::boosters);
    d.Field("boosterSound", &PlayerVx::boosterSound);
    d.Field("soundPlayer", &PlayerVx::soundPlayer);
    d.Field("hurtSounds", &PlayerVx::hurtSounds);
    d.Field("deathSound", &PlayerVx::deathSound);
    d.Field("hurtSoundThreshold", &PlayerVx::hurtSoundThreshold);
    d.Field("healEffect", &PlayerVx::healEffect);
    d.Field("healEffectThreshold", &PlayerVx::healEffectThreshold);
  }

  /// Finds what is empty and attaches the handlers.
  void FirstFrame() override;

 private:
  void Jumped();
  void Hurt(const Damage& damage);
  void Died();
  void Healed(float amount);
  uint64_t soundStream_ = 0;  // draws of the hurt sound
};

}  // namespace tc
