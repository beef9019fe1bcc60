#include "engine/physics/box_collider2d.h"

#include <cmath>

#include "engine/physics/shape_list.h"

namespace tc {

void BoxCollider2D::BuildShapes(const Affine2& toBody, ShapeList& out) const {
  // Each half extent at least the minimum, so a zero-size box stays a (tiny) box.
  float hx = std::fmax(std::fabs(size.x) * 0.5f, ShapeList::kMinExtent);
  float hy = std::fmax(std::fabs(size.y) * 0.5f, ShapeList::kMinExtent);
  if (hx != std::fabs(size.x) * 0.5f || hy != std::fabs(size.y) * 0.5f) out.degenerate = true;
  const Vec2 corners[4] = {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy},
                           offset + Vec2{-hx, hy}};
  Vec2 pts[4];
  for (int i = 0; i < 4; ++i) pts[i] = toBody.Apply(corners[i]);
  out.AddConvex(pts, 4);
}

TC_REGISTER_COMPONENT(BoxCollider2D);

}  // namespace tc
