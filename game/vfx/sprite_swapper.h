#pragma once
// Dresses a scene object's pieces by name: the set's name, "_", the piece's object name.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace tc {

/// `SwapSprites()` gives every renderer of `spriteTargets` the first sprite of `sprites` named
/// `targetName` + "_" + the renderer's object name, or none when no sprite has that name.
class SpriteSwapper : public Component {
  TC_COMPONENT(SpriteSwapper, Component)
  std::vector<Ref<SpriteRenderer>> spriteTargets;
  std::vector<AssetRef<Sprite>> sprites;
  std::string targetName;

  template <class D>
  static void Describe(D& d) {
    d.Field("spriteTargets", &SpriteSwapper::spriteTargets);
    d.Field("sprites", &SpriteSwapper::sprites);
    d.Field("targetName", &SpriteSwapper::targetName);
    d.Method("RefillTargets", &SpriteSwapper::RefillTargets);
    d.Method("SwapSprites", &SpriteSwapper::SwapSprites);
    d.Method("SwapSpritesTo", &SpriteSwapper::SwapSpritesTo);
  }

  /// Lists the active sprite renderers of the object and its descendants, in hierarchy order.
  void RefillTargets();
  void SwapSprites();
  /// Sets `targetName` and swaps: what clip events and buttons call, since they carry the set.
  void SwapSpritesTo(std::string name);
};

}  // namespace tc
