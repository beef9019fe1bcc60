#pragma once
// A growing, fading effect (blast rings, dust puffs) timed to its remover.
#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "game/modifiers/object_remover.h"

namespace tc {

/// Grows its object's scale by `expandRate` per second and, from `delay` on, fades its sprite
/// by `alphaRate` per second; `delay` is set so a fully opaque sprite has faded out just when
/// the remover ends the effect.
class AutoExpand : public Component {
  TC_COMPONENT(AutoExpand, Component)
  Ref<SpriteRenderer> spr;  // its own when empty
  Ref<ObjectRemover> dest;  // its own when empty
  float expandRate = 0;     // scale per second
  float alphaRate = 0;      // opacity per second
  bool expandX = true;
  bool expandY = true;

  template <class D>
  static void Describe(D& d) {
    d.Field("spr", &AutoExpand::spr);
    d.Field("dest", &AutoExpand::dest);
    d.Field("expandRate", &AutoExpand::expandRate);
    d.Field("alphaRate", &AutoExpand::alphaRate);
    d.Field("delay", &AutoExpand::delay);
    d.Field("delayCtr", &AutoExpand::delayCtr);
    d.Field("expandX", &AutoExpand::expandX);
    d.Field("expandY", &AutoExpand::expandY);
  }

  /// Finds the sprite and the remover and works out when fading starts.
  void FirstFrame() override;
  /// Grows and, after the delay, fades.
  void Frame() override;

 private:
  float delay = 0;     // seconds before fading starts
  float delayCtr = 0;  // seconds since the first frame
};

}  // namespace tc
