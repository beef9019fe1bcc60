#pragma once
// Rays asked again and again over one stretch of static ground (a look along the ground ahead, a
// jump's arc): the shapes around a ray are found once, and a later ray is tested against the few
// of them in its reach alone, without a search of the world's index.
#include <cstdint>
#include <span>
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
  /// A row of rays straight down from (x, top) for each x of `xs`, `length` long on `layerMask`
  /// (probes along the ground ahead): calls `f(i, hit)` for each in turn, with what Raycast gives
  /// for it, until `f` returns false. The work the rays share (the world's state, the shapes near
  /// the row) is done once, so `f` must not change the world.
  template <class F>
  void RaycastDown(std::span<const float> xs, float top, float length, uint32_t layerMask, F&& f) {
    const bool row = StartRow(xs, top, length, layerMask);
    for (size_t i = 0; i < xs.size(); ++i)
      if (!f(i, row ? RowRay(i, length, layerMask) : Raycast({xs[i], top}, {0, -1}, length, layerMask))) return;
  }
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
  // The segment a cast tests for a ray, and a box holding every point its tests take from it.
  struct Segment {
    Vec2 p1, p2;
    Vec2 lower, upper;
  };
  static constexpr int kMost = 4;  // shapes in reach tested here; more are cast

  RaycastHit2D Cast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask);
  /// False for a ray the cast answers without a segment (not finite, no length).
  static bool SegmentOf(Vec2 origin, Vec2 direction, float length, Segment& out);
  /// Brings the kept shapes up to date for rays on `layerMask` within the box; false when the
  /// world's index does not answer for those layers (the rays are cast).
  bool Ready(Vec2 lower, Vec2 upper, uint32_t layerMask);
  /// Whether the shape can be hit by a ray on `layerMask` whose segment's box is the given one.
  bool Wanted(const Shape& s, Vec2 lower, Vec2 upper, uint32_t layerMask, bool triggers) const;
  /// The ray's answer from the `met` shapes in its reach (at most kMost), or the cast's where
  /// their order would decide.
  template <class Test>
  RaycastHit2D Resolve(const Shape* const* near, int met, const Segment& seg, Vec2 origin, Vec2 direction, float length,
                       uint32_t layerMask, Test&& test);
  void Gather(uint64_t shapesVersion, uint32_t layerMask);
  /// Finds the shapes a row of rays down can meet; false: each is asked as a ray on its own.
  bool StartRow(std::span<const float> xs, float top, float length, uint32_t layerMask);
  RaycastHit2D RowRay(size_t i, float length, uint32_t layerMask);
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
  // A row's shapes in reach. A box square to the world (on an unturned body, every side facing
  // along an axis) is met by every ray of the row that starts over it at the same fraction: its
  // test is made once, and the rays after it read its answer (`known`).
  struct RowShape {
    const Shape* shape;
    bool square = false;
    int8_t known = 0;  // 0: not tested yet; 1: hit (`hit`), -1: missed
    float px = 0;          // the body's x
    float left = 0, right = 0;  // the rays starting between these, less px, meet it alike
    float fraction = 0;
    Vec2 normal;
  };
  std::vector<RowShape> row_;
  std::vector<Segment> rowSegments_;
  uint64_t answered_ = 0, cast_ = 0;
};

}  // namespace tc
