#pragma once
// Gives a block's background and danger sprites the current area's look.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tc {

class SpriteRenderer;

/// On a block with a danger zone: the background sprite and the danger sprite take the
/// current area's; an area without a danger sprite (the City) clears it.
class BackgroundModifier : public Component {
  TC_COMPONENT(BackgroundModifier, Component)
  Ref<SpriteRenderer> bgSpr;
  Ref<SpriteRenderer> dangerSpr;

  template <class D>
  static void Describe(D& d) {
    d.Field("bgSpr", &BackgroundModifier::bgSpr);
    d.Field("dangerSpr", &BackgroundModifier::dangerSpr);
  }

  /// Dresses both sprites in the current area's look.
  void FirstFrame() override;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/render/sprite_renderer.h"
