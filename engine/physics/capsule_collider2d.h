#pragma once
// A capsule collider: a box with round ends.
#include "engine/core/serialize.h"
#include "engine/physics/collider2d.h"

namespace tc {

/// Which axis of a capsule is long.
enum class CapsuleDirection2D { Vertical, Horizontal };
TC_ENUM(CapsuleDirection2D, Vertical, Horizontal)

/// A capsule filling `size` world units: round ends across the short side; a circle when
/// the long side is no longer than the short one.
class CapsuleCollider2D : public Collider2D {
  TC_COMPONENT(CapsuleCollider2D, Collider2D)
 public:
  Vec2 size{0.5f, 1};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

  template <class D>
  static void Describe(D& d) {
    Collider2D::Describe(d);
    d.Field("size", &CapsuleCollider2D::size);
    d.Field("direction", &CapsuleCollider2D::direction);
  }

 protected:
  void BuildShapes(const Affine2& toBody, ShapeList& out) const override;
  bool ShapeChanged() const override { return !(size == builtSize_) || direction != builtDirection_; }
  void RememberShape() override {
    builtSize_ = size;
    builtDirection_ = direction;
  }

 private:
  Vec2 builtSize_;
  CapsuleDirection2D builtDirection_ = CapsuleDirection2D::Vertical;
};

}  // namespace tc
