#include "engine/physics/polygon_collider2d.h"

#include <box2d/b2_settings.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/shape_list.h"

namespace tc {

void PolygonCollider2D::RememberShape() {
  if (builtPoints_ == points && !pieces_.empty()) return;
  builtPoints_ = points;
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
