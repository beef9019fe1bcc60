#pragma once
// Moves any object after a target with a smoothed approach.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tc {

class SceneObject;

/// Every physics step, closes `smoothing` × step of the way to the target's position plus `offset`.
class TransformFollow : public Component {
  TC_COMPONENT(TransformFollow, Component)
  Ref<SceneObject> target;
  Vec3 offset;
  float smoothing = 5;  // approach rate per second

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &TransformFollow::target);
    d.Field("offset", &TransformFollow::offset);
    d.Field("smoothing", &TransformFollow::smoothing);
  }

  /// Follows the target by one step.
  void PhysicsStep() override;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
