#pragma once
// Dresses a unit in one of several sprite sets.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace tc {

/// Picks one of `targetNames` and gives every renderer of `spriteTargets` the sprite
/// "<atlas>/<set>_<renderer's object name>" (none when the atlas lacks it). Runs on the first
/// frame and on every `SwapSprites()`.
class SpriteRandomizer : public Component {
  TC_COMPONENT(SpriteRandomizer, Component)
  std::vector<Ref<SpriteRenderer>> spriteTargets;
  std::string atlas;  // name of the sprite atlas (content/art/<atlas>.json)
  std::vector<std::string> targetNames;  // the sprite sets

  template <class D>
  static void Describe(D& d) {
    d.Field("spriteTargets", &SpriteRandomizer::spriteTargets);
    d.Field("atlas", &SpriteRandomizer::atlas);
    d.Field("targetNames", &SpriteRandomizer::targetNames);
    d.Method("SwapSprites", &SpriteRandomizer::SwapSprites);
  }

  /// Dresses the targets once.
  void FirstFrame() override;
  /// Draws a set and re-dresses the targets; an empty list of sets changes nothing.
  void SwapSprites();
};

}  // namespace tc
