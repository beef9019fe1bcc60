#pragma once
// Box2D shapes of one collider, in its body's frame, checked before Box2D sees them.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <vector>

#include "engine/core/math.h"

namespace tc {

/// The shapes a collider asks for; reused between builds so rebuilding does not allocate.
struct ShapeList {
  std::vector<b2CircleShape> circles;
  std::vector<b2PolygonShape> polygons;
  /// Set when a request was too small or flat for Box2D and was replaced or dropped.
  bool degenerate = false;

  void Clear() {
    circles.clear();
    polygons.clear();
    degenerate = false;
  }
  bool Empty() const { return circles.empty() && polygons.empty(); }

  /// A circle; radii below kMinExtent are raised to it.
  void AddCircle(Vec2 centre, float radius);
  /// A convex polygon of up to b2_maxPolygonVertices points in any winding. Points closer than
  /// Box2D welds are merged; a polygon with no area is dropped. False when dropped.
  bool AddConvex(const Vec2* points, int count);
  /// A convex polygon of any size, cut into fans Box2D accepts.
  void AddConvexFan(const std::vector<Vec2>& points);

  /// Smallest radius or half extent we build, in world units.
  static constexpr float kMinExtent = 0.005f;
};

/// Cuts a simple polygon (either winding) into convex pieces of at most `maxVertices` points.
/// Returns false when the outline is not simple (then `pieces` holds its convex hull).
bool DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices, std::vector<std::vector<Vec2>>& pieces);

/// Convex hull, counter-clockwise, without collinear points.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);

}  // namespace tc
