#pragma once
// Gives one scenery sprite the current area's background or ground.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tc {

class SpriteRenderer;

/// On a piece of scenery: on its first frame its sprite becomes the current area's background
/// (`bg`) or ground sprite.
class BgChanger : public Component {
  TC_COMPONENT(BgChanger, Component)
  Ref<SpriteRenderer> spr;  // empty: the renderer on this object
  bool bg = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("spr", &BgChanger::spr);
    d.Field("bg", &BgChanger::bg);
  }

  /// Dresses the sprite in the current area's look.
  void FirstFrame() override;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/render/sprite_renderer.h"
