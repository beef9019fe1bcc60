#pragma once
// Sprite swaps for transformations, and their undoing.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/skills/skill_action.h"

namespace tc {

/// One renderer and the sprite it shows while swapped.
struct SpriteRendererSprite {
  TC_RECORD(SpriteRendererSprite)
  Ref<SpriteRenderer> spTarget;
  AssetRef<Sprite> spOriginal;  // the sprite shown before the last swap
  AssetRef<Sprite> swapSprite;

  /// Remembers the renderer's sprite, then shows `swapSprite`. Swapping an already swapped
  /// renderer keeps the sprite it showed before, so a revert still finds it.
  void Swap();
  /// Shows the remembered sprite again.
  void Revert();

  template <class D>
  static void Describe(D& d) {
    d.Field("spTarget", &SpriteRendererSprite::spTarget);
    d.Field("spOriginal", &SpriteRendererSprite::spOriginal);
    d.Field("swapSprite", &SpriteRendererSprite::swapSprite);
  }
};

/// Swaps every entry's sprite and completes, at once or `waitTime` seconds later. The sprites
/// stay swapped until an ActionRevertSprites changes them back.
class ActionSwapSprites : public SkillAction {
  TC_COMPONENT(ActionSwapSprites, SkillAction)
  std::vector<SpriteRendererSprite> sprites;
  float waitTime = 0;  // seconds
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> soundClip;
  Ref<ParticleSystem> particle;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("sprites", &ActionSwapSprites::sprites);
    d.Field("waitTime", &ActionSwapSprites::waitTime);
    d.Field("soundPlayer", &ActionSwapSprites::soundPlayer);
    d.Field("soundClip", &ActionSwapSprites::soundClip);
    d.Field("particle", &ActionSwapSprites::particle);
  }

  void Execute() override;
  void Complete() override { OnComplete.Raise(); }
  /// Reverts every entry, in order.
  void Revert();
};

/// Completes at once; completing reverts its swapper's sprites.
class ActionRevertSprites : public SkillAction {
  TC_COMPONENT(ActionRevertSprites, SkillAction)
  Ref<ActionSwapSprites> swapper;
  Ref<ParticleSystem> particle;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("swapper", &ActionRevertSprites::swapper);
    d.Field("particle", &ActionRevertSprites::particle);
  }

  void Execute() override { Complete(); }
  /// Plays the particles, reverts the swapper's sprites, raises OnComplete.
  void Complete() override;
};

}  // namespace tc
