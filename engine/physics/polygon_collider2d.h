#pragma once
// A collider of any simple polygon outline.
#include <vector>

#include "engine/physics/collider2d.h"

namespace tc {

/// An outline of `points` (local space, around `offset`, either winding), cut into convex
/// pieces for Box2D. A self-crossing outline is replaced by its convex hull, with a warning.
class PolygonCollider2D : public Collider2D {
  TC_COMPONENT(PolygonCollider2D, Collider2D)
 public:
  std::vector<Vec2> points;

  template <class D>
  static void Describe(D& d) {
    Collider2D::Describe(d);
    d.Field("points", &PolygonCollider2D::points);
  }

 protected:
  void BuildShapes(const Affine2& toBody, ShapeList& out) const override;
  bool ShapeChanged() const override;
  void RememberShape() override;

 private:
  std::vector<Vec2> builtPoints_;
  bool builtHasNaN_ = false;  // a NaN never equals itself, so such points always differ
  // Convex pieces of the outline in local space, cut once per change of `points`.
  std::vector<std::vector<Vec2>> pieces_;
  bool simple_ = true;
};

}  // namespace tc
