#pragma once
// The add-on side of the sprite shatterer: components told about the fragments it made.
#include <vector>

namespace tc {

class SceneObject;

/// Implemented by components beside a `SpriteShatterer` that dress its new fragments.
class ShatterAddon {
 public:
  virtual ~ShatterAddon() = default;
  /// Called once per `explode()` that created fragments, with the new fragment objects, after
  /// they exist and have heard `Created`; the shattered object is already marked for removal.
  virtual void OnFragmentsGenerated(const std::vector<SceneObject*>& fragments) = 0;
};

}  // namespace tc
