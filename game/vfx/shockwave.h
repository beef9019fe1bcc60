#pragma once
// A ring that grows while it fades.
#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace tc {

/// From scale 0 on its first frame, grows by `enlargeSpeed` per second of game time and fades
/// by `enlargeSpeed` / `maxSize` per second, so it is transparent as it reaches `maxSize`; there
/// it stops changing (its remover, if any, takes it away).
class Shockwave : public Component {
  TC_COMPONENT(Shockwave, Component)
  float maxSize = 3;         // scale at which it stops
  float enlargeSpeed = 0.1f;  // scale per second
  Ref<SpriteRenderer> spr;   // its own, found on the first frame

  template <class D>
  static void Describe(D& d) {
    d.Field("maxSize", &Shockwave::maxSize);
    d.Field("enlargeSpeed", &Shockwave::enlargeSpeed);
    d.Field("spr", &Shockwave::spr);
  }

  /// Collapses the ring to nothing and makes it opaque.
  void FirstFrame() override;
  /// Grows and fades.
  void Frame() override;
};

}  // namespace tc
