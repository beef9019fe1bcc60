#pragma once
// Moves the camera after its target, optionally at a fixed or limited height and only forward.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tc {

class SceneObject;

/// On the camera. Every physics step it closes `smoothing` × step of the way to the target's
/// position plus `offset`; with `dontGoBack` it moves only while that lies ahead of `maxPosition`.
class CameraFollow : public Component {
  TC_COMPONENT(CameraFollow, Component)
  Ref<SceneObject> target;
  float smoothing = 5;  // approach rate per second
  Vec3 offset;
  bool staticYPos = false;
  float yPos = 0;
  bool limitedYPos = false;
  float upperYLimit = 0;
  float lowerYLimit = 0;
  Vec3 maxPosition;  // the camera's position after its last forward move
  bool dontGoBack = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &CameraFollow::target);
    d.Field("smoothing", &CameraFollow::smoothing);
    d.Field("offset", &CameraFollow::offset);
    d.Field("staticYPos", &CameraFollow::staticYPos);
    d.Field("yPos", &CameraFollow::yPos);
    d.Field("limitedYPos", &CameraFollow::limitedYPos);
    d.Field("upperYLimit", &CameraFollow::upperYLimit);
    d.Field("lowerYLimit", &CameraFollow::lowerYLimit);
    d.Field("maxPosition", &CameraFollow::maxPosition);
    d.Field("dontGoBack", &CameraFollow::dontGoBack);
  }

  /// Follows the target by one step.
  void PhysicsStep() override;
  /// Where the camera wants to be for the target's present position.
  Vec3 Wanted() const;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
