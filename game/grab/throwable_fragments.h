#pragma once
// Debris the hero can pick up: fragments of a shattered building become throwable.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/modifiers/shatter_addon.h"

namespace tc {

/// An add-on of the sprite shatterer, placed after the one that makes the fragments units: every
/// fragment gets a disabled `Bullet` (its packet for when it is thrown) and a `ThrowableUnit`, so a
/// grab can carry it and a throw makes it a projectile that is removed at its first hit or
/// `thrownLife` seconds after the throw.
class ThrowableFragments : public Component, public ShatterAddon {
  TC_COMPONENT(ThrowableFragments, Component)
  float throwDamage = 20;
  float throwStagger = 40;
  Vec2 hitForce{6, 3};
  float thrownLife = 2;  // seconds
  std::string thrownLayer = "Projectile";

  template <class D>
  static void Describe(D& d) {
    d.Field("throwDamage", &ThrowableFragments::throwDamage);
    d.Field("throwStagger", &ThrowableFragments::throwStagger);
    d.Field("hitForce", &ThrowableFragments::hitForce);
    d.Field("thrownLife", &ThrowableFragments::thrownLife);
    d.Field("thrownLayer", &ThrowableFragments::thrownLayer);
  }

  /// Makes every fragment that is a unit throwable.
  void OnFragmentsGenerated(const std::vector<SceneObject*>& fragments) override;
};

}  // namespace tc
