#pragma once
// Presses on the world: a press no interface widget took reaches the colliders under it.
#include "engine/core/world.h"

namespace tc {

/// Turns each pointer press that the interface did not claim into `PointerDown()` calls on the
/// enabled components of every collider's object (and its body's object, when that differs)
/// under the press, seen through the main camera. Made by the first component that wants
/// presses (`World::System<WorldPointer>()`); a world without one pays nothing.
class WorldPointer : public WorldSystem {
 public:
  explicit WorldPointer(World& world);
  /// World units around the press that still count as on a collider: a fingertip, not a pixel.
  static constexpr float kPressRadius = 0.05f;

 private:
  void Press(Vec2 screen);
  World& world_;
};

}  // namespace tc
