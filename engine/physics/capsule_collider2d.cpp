/*
 * Builds a capsule in the body's frame as a four-cornered box with a circle at each end, or as one
 * circle when the ends meet.
 */
#include "engine/physics/capsule_collider2d.h"

#include <cmath>

#include "engine/physics/shape_list.h"

namespace tc {

void CapsuleCollider2D::BuildShapes(const Affine2& toBody, ShapeList& out) const {
  bool vertical = direction == CapsuleDirection2D::Vertical;
  float across = std::fabs(vertical ? size.x : size.y);
  float along = std::fabs(vertical ? size.y : size.x);
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
  float radius = across * 0.5f;
  // An upright size of (0.5, 1) gives radius 0.25 and half 0.25; the clamp at 0 makes both ends
  // coincide.
  float half = std::fmax(along * 0.5f - radius, 0.0f);

  // Ends and radius in the body's frame; the radius follows the scale across the axis.
  Vec2 a = toBody.Apply(offset + axis * half);
  Vec2 b = toBody.Apply(offset - axis * half);
  float r = radius * toBody.ApplyVector(side).Length();
  if (r < ShapeList::kMinExtent) {
    r = ShapeList::kMinExtent;
    out.degenerate = true;
  }
  Vec2 d = a - b;
  float len = d.Length();
  if (len < ShapeList::kMinExtent) {
    out.AddCircle((a + b) * 0.5f, r);
    return;
  }
  // Perpendicular to the transformed axis and r long, so the box's sides touch the circles' rims
  // even under skew.
  Vec2 n = Vec2{-d.y, d.x} * (r / len);
  const Vec2 body[4] = {a + n, a - n, b - n, b + n};
  out.AddConvex(body, 4);
  out.AddCircle(a, r);
  out.AddCircle(b, r);
}

TC_REGISTER_COMPONENT(CapsuleCollider2D);

}  // namespace tc
