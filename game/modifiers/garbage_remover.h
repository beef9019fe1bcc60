#pragma once
// A trigger area that clears away whatever enters it (behind the camera, below the world).
#include "engine/core/component.h"

namespace tc {

class Collider2D;

/// Removes the body of every collider that enters its trigger: a unit through `Remove()` (no
/// death, so no score or drops), an object with a remover through `DestroyObject()`, anything
/// else directly. Colliders without a rigid body are ignored.
class GarbageRemover : public Component {
  TC_COMPONENT(GarbageRemover, Component)

  template <class D>
  static void Describe(D&) {}

  /// Removes the entering collider's body object.
  void TriggerEnter(Collider2D& other) override;
};

}  // namespace tc
