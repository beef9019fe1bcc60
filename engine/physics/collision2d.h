#pragma once
// What a component hears when one of its colliders starts touching a solid collider.
#include "engine/core/math.h"

namespace tc {

class Collider2D;
class Rigidbody2D;

/// A new solid contact, seen from one side: `collider` is the other side's collider.
struct Collision2D {
  /// The other collider and the body it moves with (null when static).
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  /// This side's collider.
  Collider2D* otherCollider = nullptr;
  /// Contact points in world units (0 to 2 of them) when the contact began.
  int contactCount = 0;
  Vec2 points[2];
  /// Unit normal pointing from the other collider towards this side's.
  Vec2 normal;
  /// The other body's velocity minus this side's at the first contact point, units per second.
  Vec2 relativeVelocity;
};

}  // namespace tc
