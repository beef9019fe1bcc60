#pragma once
// Breaks a sprite into physics fragments: the stand-in for a sprite-shattering package.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace tc {

/// `explode()` replaces the object by a few irregular convex fragments of its sprite, each a
/// dynamic body with a polygon collider and its piece of the art, flying outward; the object is
/// removed and every `ShatterAddon` on it is handed the new fragments. A sprite is cut the same
/// way every time (the cut is made once per sprite and fragment count), so repeated explosions
/// of the same building cost no new art.
class SpriteShatterer : public Component {
  TC_COMPONENT(SpriteShatterer, Component)
  Ref<SpriteRenderer> target;  // the sprite to break; its own when empty
  int fragmentCount = 5;       // pieces, 1 to 16
  float fragmentDensity = 1;   // kilograms per square world unit of fragment
  float pushSpeed = 4;         // world units per second outward from the sprite's middle
  float upwardSpeed = 2;       // world units per second added upward
  float spinSpeed = 180;       // degrees per second, at most, either way
  std::string fragmentLayer = "Debris";
  float fragmentLifetime = 8;  // seconds before a fragment is cleared away; 0: it stays

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &SpriteShatterer::target);
    d.Field("fragmentCount", &SpriteShatterer::fragmentCount);
    d.Field("fragmentDensity", &SpriteShatterer::fragmentDensity);
    d.Field("pushSpeed", &SpriteShatterer::pushSpeed);
    d.Field("upwardSpeed", &SpriteShatterer::upwardSpeed);
    d.Field("spinSpeed", &SpriteShatterer::spinSpeed);
    d.Field("fragmentLayer", &SpriteShatterer::fragmentLayer);
    d.Field("fragmentLifetime", &SpriteShatterer::fragmentLifetime);
    d.Method("explode", &SpriteShatterer::explode);
  }

  /// Takes its own sprite renderer when none is set.
  void Created() override;

  /// Breaks the sprite into fragments, removes this object and tells the add-ons. A second call
  /// (the object is already going) does nothing.
  void explode();
  /// The fragments made by the last `explode()`.
  const std::vector<SceneObject*>& lastFragments() const { return fragments_; }

 private:
  std::vector<SceneObject*> fragments_;
  bool exploded_ = false;
};

}  // namespace tc
