#pragma once
// An enemy's hurt and death sounds.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"

namespace tc {

/// Every hit on `target` plays one of `hurtSounds`, its death one of `deathSounds` (each drawn
/// uniformly; an empty list plays nothing). There is no threshold: enemies answer every hit.
class EnemyVx : public Component {
  TC_COMPONENT(EnemyVx, Component)
  Ref<UnitBase> target;  // the unit on its own object when empty
  Ref<Movement> motor;   // kept for the data; not used
  std::vector<AssetRef<AudioClip>> hurtSounds;
  std::vector<AssetRef<AudioClip>> deathSounds;
  Ref<AudioSource> soundPlayer;  // the target's own when empty

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &EnemyVx::target);
    d.Field("motor", &EnemyVx::motor);
    d.Field("hurtSounds", &EnemyVx::hurtSounds);
    d.Field("deathSounds", &EnemyVx::deathSounds);
    d.Field("soundPlayer", &EnemyVx::soundPlayer);
  }

  /// Takes the unit on its own object when none is set.
  void Created() override;
  /// Attaches the handlers.
  void FirstFrame() override;

 private:
  uint64_t soundStream_ = 0;  // draws of the sounds
};

/// Plays one of `clips` once on `player`, chosen uniformly from `owner`'s effect stream (never
/// the game's random sequence, so sounds do not shift play); nothing without a player or clips.
void PlayOneOf(AudioSource* player, const std::vector<AssetRef<AudioClip>>& clips, uint64_t& stream,
               const Component& owner);

}  // namespace tc
