#pragma once
// A circular collider.
#include "engine/physics/collider2d.h"

namespace tc {

/// A circle of `radius` world units, scaled by the larger of the object's x and y scales.
class CircleCollider2D : public Collider2D {
  TC_COMPONENT(CircleCollider2D, Collider2D)
 public:
  float radius = 0.5f;

  template <class D>
  static void Describe(D& d) {
    Collider2D::Describe(d);
    d.Field("radius", &CircleCollider2D::radius);
  }

 protected:
  void BuildShapes(const Affine2& toBody, ShapeList& out) const override;
  bool ShapeChanged() const override { return radius != builtRadius_; }
  void RememberShape() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};

}  // namespace tc
