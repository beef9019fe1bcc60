#pragma once
// Bright flashes that a player who asked for reduced shake and flashes does not see.
#include "engine/core/component.h"

namespace tc {

/// Stops its object's renderers at creation while the player's reduced-motion setting is on (the white
/// flash of an explosion, a muzzle flash).
class ReducedMotionHide : public Component {
  TC_COMPONENT(ReducedMotionHide, Component)

  template <class D>
  static void Describe(D& d) {
    (void)d;
  }

  void Created() override;
};

}  // namespace tc
