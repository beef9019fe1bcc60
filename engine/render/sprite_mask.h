#pragma once
// A sprite-shaped window: renderers that opt in are drawn only inside (or only outside) it.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace tc {

/// Confines renderers whose maskInteraction is VisibleInsideMask to the union of the active
/// masks' shapes (VisibleOutsideMask: to everything else). Not drawn itself.
class SpriteMask : public Component {
  TC_COMPONENT(SpriteMask, Component)
  AssetRef<Sprite> sprite;

  template <class D>
  static void Describe(D& d) {
    d.Field("sprite", &SpriteMask::sprite);
  }

  /// Sprite units to world units.
  Affine2 ModelMatrix() const;

  /// Joins and leaves the RenderSystem's masks.
  void Created() override;
  void Destroyed() override;
};

}  // namespace tc
