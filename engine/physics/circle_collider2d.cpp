/*
 * Hands over one circle, its centre carried into the body's frame; a radius of 0.5 under scale (2,
 * 3) becomes 1.5.
 */
#include "engine/physics/circle_collider2d.h"

#include <cmath>

#include "engine/physics/shape_list.h"

namespace tc {

void CircleCollider2D::BuildShapes(const Affine2& toBody, ShapeList& out) const {
  Vec2 s = toBody.Scale();
  float r = std::fabs(radius) * std::fmax(std::fabs(s.x), std::fabs(s.y));
  out.AddCircle(toBody.Apply(offset), r);
}

TC_REGISTER_COMPONENT(CircleCollider2D);

}  // namespace tc
