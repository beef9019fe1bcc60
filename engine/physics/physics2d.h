#pragma once
// Physics queries on the current world: circle overlaps and ray casts, by layer mask.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace tc {

class Collider2D;

/// The nearest collider along a ray; reads false when nothing was hit.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  /// World point and surface normal of the hit.
  Vec2 point;
  Vec2 normal;
  /// World units from the origin, and the same as a fraction of the ray's length.
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

/// Queries against World::Current()'s physics. Bit i of a layer mask selects layer i. Triggers
/// are seen unless the project's queriesHitTriggers is off. Shapes that start around the
/// origin of a ray are not hit by it.
struct Physics2D {
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  /// Every collider overlapping the circle (touching counts), each once, in creation order.
  static std::vector<Collider2D*> OverlapCircle(Vec2 centre, float radius, uint32_t layerMask = kAllLayers);
  /// The same into a caller's list (cleared first), for code that queries every step.
  static void OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
  /// Whether OverlapCircle would list `collider`: a test of its own shapes, for a search that
  /// already knows which colliders it cares about.
  static bool OverlapsCircle(const Collider2D& collider, Vec2 centre, float radius, uint32_t layerMask = kAllLayers);
  /// The first collider along `direction` within `length` world units.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask = kAllLayers);
  /// Not 0 when queries on `layerMask` that stay within the box from `lower` to `upper` meet
  /// only static shapes (no moving one on those layers is near), and the same until a static
  /// shape is made, freed, moved or changed. Under the same stamp the same query within the box
  /// gives the same answer again, so a caller may keep the answer. 0: ask again.
  static uint64_t StaticQueryStamp(uint32_t layerMask, Vec2 lower, Vec2 upper);
};

}  // namespace tc
