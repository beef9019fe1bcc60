#include "engine/physics/polygon_collider2d.h"

#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/shape_list.h"

namespace tc {

bool PolygonCollider2D::ShapeChanged() const {
  // Asked of every polygon every step. The points as built byte for byte, none of them NaN, are
  // equal point by point too; only points whose bytes differ (perhaps just a zero's sign) need
  // the comparison point by point.
  if (!builtHasNaN_ && points.size() == builtPoints_.size() &&
      (points.empty() || std::memcmp(points.data(), builtPoints_.data(), points.size() * sizeof(Vec2)) == 0))
    return false;
  return points != builtPoints_;
}

void PolygonCollider2D::RememberShape() {
  if (builtPoints_ == points && !pieces_.empty()) return;
  builtPoints_ = points;
  builtHasNaN_ = std::any_of(points.begin(), points.end(), [](Vec2 p) { return std::isnan(p.x) || std::isnan(p.y); });
  simple_ = DecomposeConvex(points, b2_maxPolygonVertices, pieces_);
  if (pieces_.empty())
    Log::Error("{}: PolygonCollider2D needs at least 3 points around some area; it has no shape",
               object().Path());
  else if (!simple_)
    Log::Warning("{}: PolygonCollider2D outline crosses itself; using its convex hull", object().Path());
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, ShapeList& out) const {
  Vec2 pts[b2_maxPolygonVertices];
  for (const auto& piece : pieces_) {
    int n = 0;
    for (Vec2 p : piece) pts[n++] = toBody.Apply(offset + p);
    // Each piece is wound counter-clockwise again when built, so a mirror needs nothing more.
    out.AddConvex(pts, n);
  }
}

TC_REGISTER_COMPONENT(PolygonCollider2D);

}  // namespace tc
