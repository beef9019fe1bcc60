#pragma once
// Rays asked again and again over one stretch of static ground (a look along the ground ahead, a
// jump's arc): the shapes around a ray are found once, and a later ray is tested against the few
// of them in its reach alone, without a search of the world's index.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics2d.h"

class b2Fixture;

namespace tc {

/// Answers exactly as Physics2D::Raycast does in the current world. It keeps the static shapes
/// within `reach` of a ray's box while the world's static stamp (StaticQueryStamp) stays the same,
/// and the moving ones there while no shape moves (ShapesVersion). A ray is answered from the
/// shapes on its layers whose boxes touch its segment's box: the closest of their hits, when the
/// next is clearly further. Any other ray (a near tie or a hit at fraction 0, more than a few
/// shapes in reach, layers the world's index does not answer for) is cast as usual.
class StaticRays {
 public:
  /// `reach`: world units around a ray's box within which shapes are kept for the rays after it.
  explicit StaticRays(Vec2 reach = {8, 4}) : reach_(reach) {}
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask);
  /// Rays answered from the kept shapes and rays cast as usual, since it was made.
  uint64_t answered() const { return answered_; }
  uint64_t cast() const { return cast_; }

 private:
  struct Shape {
    b2Fixture* fixture;
    Collider2D* collider;
    Vec2 lower, upper;  // a hit on the shape lies within
    int32_t column = 0;  // the first of `columns_` it lies over
  };
  RaycastHit2D Cast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask);
  void Gather(uint64_t shapesVersion, uint32_t layerMask);
  /// The column of the kept box that x lies over, the edge ones for x beyond it (never less for
  /// a greater x, so a shape and a ray that overlap in x share a column).
  int32_t ColumnOf(float x) const;

  Vec2 reach_;
  Vec2 keptLower_, keptUpper_;  // the box the shapes were gathered from
  uint64_t stamp_ = 0;          // the static stamp `statics_` were gathered under; 0: none
  std::vector<Shape> statics_;
  // The static shapes by columns of the kept box, one world unit wide: those over column c are
  // columnShapes_[columnStart_[c] .. columnStart_[c + 1]).
  static constexpr float kColumnWidth = 1;
  std::vector<uint32_t> columnStart_, columnShapes_;
  std::vector<Shape> moving_;   // those on `movingMask_`'s layers, at ShapesVersion `movingShapes_`
  uint64_t movingShapes_ = ~0ull;  // ~0: not gathered
  uint32_t movingMask_ = 0;
  bool covered_ = false;        // the world's index answers rays on `movingMask_`
  std::vector<b2Fixture*> found_;
  uint64_t answered_ = 0, cast_ = 0;
};

}  // namespace tc
