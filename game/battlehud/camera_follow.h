#pragma once
// Moves the camera after its target, optionally at a fixed or limited height and only forward.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tc {

class SceneObject;
class GroundChecker;

/// On the camera. Every physics step it closes `smoothing` × step of the way to the target's
/// position plus `offset`; with `dontGoBack` it moves only while that lies ahead of `maxPosition`.
/// With `stopAtFloor` it never sinks more than `floorDrop` below the height where the target last
/// stood: a target that falls into a pit drops out of the view instead of taking the view under
/// the world. With `keepTargetInView` the target cannot walk out of the view's left edge: the
/// camera only goes forward, so it is held `viewEdgeMargin` inside it.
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
  bool stopAtFloor = false;
  float floorDrop = 1;  // world units the view may follow a fall below the last standing height
  bool keepTargetInView = false;
  float viewEdgeMargin = 1;  // world units from the view's left edge to the target's middle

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
    d.Field("stopAtFloor", &CameraFollow::stopAtFloor);
    d.Field("floorDrop", &CameraFollow::floorDrop);
    d.Field("keepTargetInView", &CameraFollow::keepTargetInView);
    d.Field("viewEdgeMargin", &CameraFollow::viewEdgeMargin);
  }

  /// Follows the target by one step.
  void PhysicsStep() override;
  /// Where the camera wants to be for the target's present position.
  Vec3 Wanted() const;

 private:
  /// Notes the height the target stands at, found from its ground checker.
  void TrackFloor();
  /// Holds the target inside the view's left edge.
  void HoldTargetInView();
  Ref<GroundChecker> ground_;
  bool haveFloor_ = false;
  float floorY_ = 0;  // the target's height when it last stood on something
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
