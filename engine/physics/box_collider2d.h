#pragma once
// A rectangular collider.
#include "engine/physics/collider2d.h"

namespace tc {

/// A box of `size` world units (before the object's scale), centred on `offset`.
class BoxCollider2D : public Collider2D {
  TC_COMPONENT(BoxCollider2D, Collider2D)
 public:
  Vec2 size{1, 1};

  template <class D>
  static void Describe(D& d) {
    Collider2D::Describe(d);
    d.Field("size", &BoxCollider2D::size);
  }

 protected:
  void BuildShapes(const Affine2& toBody, ShapeList& out) const override;
  bool ShapeChanged() const override { return !(size == builtSize_); }
  void RememberShape() override { builtSize_ = size; }

 private:
  Vec2 builtSize_;
};

}  // namespace tc
