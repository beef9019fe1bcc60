#pragma once
// Fixtures sorted for queries: those of static bodies in a tree of their own (and again by
// columns of x, for short rays), the others listed by layer. A ray that asks only for layers
// where little moves (the ground under a walker) then meets a few terrain pieces instead of
// every body of a crowd in Box2D's one tree.
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class b2Body;
class b2Fixture;

namespace tc {

class QueryIndex {
 public:
  /// At most this many fixtures of moving bodies on a query's layers, tested one by one.
  static constexpr size_t kMaxMoving = 32;

  /// Brings every fixture of `body` in line with it: in the tree while the body is enabled and
  /// static, listed as moving while it is enabled and not static, out while it is disabled.
  /// Call after fixtures are made, after the body's type, enabled state or static pose change.
  void Track(b2Body& body);
  /// Before Box2D frees a fixture (alone or with its body).
  void Forget(b2Fixture* f);
  void ForgetAll(b2Body& body);
  void Clear();

  /// Whether the tree and the moving lists answer a query on `mask`: every fixture indexed is
  /// of the usual kind (one child, one layer) and few moving ones lie on those layers.
  bool Covers(uint32_t mask) const {
    if (odd_ > 0) return false;
    size_t moving = 0;
    for (uint32_t bits = mask & movingLayers_; bits; bits &= bits - 1) moving += moving_[static_cast<size_t>(__builtin_ctz(bits))].size();
    return moving <= kMaxMoving;
  }
  const b2DynamicTree& tree() const { return tree_; }
  /// Changes whenever the tree of static fixtures does (a fixture in it made, freed, moved or
  /// changed, on any layer: the order of the walk, and with it the answer in a tie, depends on
  /// them all); unique in the process. 0 when the index does not answer queries on `mask`.
  uint64_t StaticStamp(uint32_t mask) const;
  /// Whether a moving fixture on the layers of `mask` has its box touching `box`. When none
  /// has, a query that stays within `box` meets only the tree's fixtures.
  bool MovingTouch(uint32_t mask, const b2AABB& box) const;
  /// Goes up whenever a fixture is indexed or leaves the index (made, freed, rebuilt, moved while
  /// static, its body enabled, disabled or changed in kind).
  uint64_t changes() const { return changes_; }
  /// Calls `f(fixture)` once for each fixture of the tree whose box there meets `box`, in no
  /// particular order, and returns true; or returns false, calling nothing, when `box` is too
  /// wide across for the columns (the tree's walk answers then). The tree's boxes are Box2D's
  /// fat ones (0.1 world units wider than the shape all round), so every fixture a ray within
  /// `box` can hit is among those called.
  template <class F>
  bool ForEachStaticMeeting(const b2AABB& box, F&& f) const {
    int32_t first = 0, last = 0;
    if (!ColumnOf(box.lowerBound.x, first)) return false;
    if (box.upperBound.x == box.lowerBound.x) last = first;  // straight up or down
    else if (!ColumnOf(box.upperBound.x, last) || last - first >= kMaxColumnsAsked) return false;
    for (int32_t c = first; c <= last; ++c) {
      auto it = columns_.find(c);
      if (it == columns_.end()) continue;
      for (const Placed& p : it->second)
        // A fixture over several of the asked columns is called from the first of them only.
        if ((p.first == c || c == first) && b2TestOverlap(p.box, box)) f(p.fixture);
    }
    for (const Placed& p : wide_)
      if (b2TestOverlap(p.box, box)) f(p.fixture);
    return true;
  }
  /// The moving fixtures on the layers of `mask`, in no particular order.
  template <class F>
  void ForEachMoving(uint32_t mask, F&& f) const {
    for (uint32_t bits = mask & movingLayers_; bits; bits &= bits - 1)
      for (b2Fixture* fixture : moving_[static_cast<size_t>(__builtin_ctz(bits))]) f(fixture);
  }

 private:
  struct Entry {
    int32 proxy = -1;  // in the tree
    int layer = -1;    // listed in moving_[layer] at slot
    size_t slot = 0;
    bool odd = false;
  };
  // The tree's fixtures again, by columns of the world's x: a probe straight down or a short
  // look ahead reads one or two short lists instead of walking the tree from its root.
  static constexpr float kColumnWidth = 2;  // world units
  static constexpr int32_t kMaxColumnsAsked = 4;
  static constexpr int32_t kWideColumns = 32;  // a fixture over more lies in wide_ instead
  struct Placed {
    b2AABB box;  // the tree's
    b2Fixture* fixture = nullptr;
    int32_t first = 0;  // the first column it lies over
  };
  static bool ColumnOf(float x, int32_t& column) {
    const float c = x * (1 / kColumnWidth);  // exact: the width is a power of two
    // Far out (or not a number) the tree answers.
    if (!(c >= -1e9f && c <= 1e9f)) return false;
    column = static_cast<int32_t>(c);  // towards 0; the floor below
    if (c < static_cast<float>(column)) --column;
    return true;
  }
  void Place(b2Fixture* f, const b2AABB& box);
  void Unplace(b2Fixture* f, const b2AABB& box);

  static uint64_t NextStamp();
  void Add(b2Fixture* f, Entry& e);
  void Remove(b2Fixture* f, Entry& e);

  std::unordered_map<b2Fixture*, Entry> entries_;
  b2DynamicTree tree_;
  std::unordered_map<int32_t, std::vector<Placed>> columns_;  // empty columns are dropped
  std::vector<Placed> wide_;
  std::array<std::vector<b2Fixture*>, 16> moving_;
  uint32_t movingLayers_ = 0;  // bit i: moving_[i] is not empty (a query skips the others)
  int odd_ = 0;  // fixtures with several children or layers: the index answers nothing then
  uint64_t treeStamp_ = NextStamp();
  uint64_t changes_ = 0;
};

}  // namespace tc
