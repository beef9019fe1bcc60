#include "engine/physics/static_rays.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/project_settings.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world2d.h"

namespace tc {
namespace {

// Touching counts, as in Box2D's own box tests.
bool Touch(Vec2 lowerA, Vec2 upperA, Vec2 lowerB, Vec2 upperB) {
  return !(upperA.x < lowerB.x || lowerA.x > upperB.x || upperA.y < lowerB.y || lowerA.y > upperB.y);
}

}  // namespace

RaycastHit2D StaticRays::Cast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask) {
  ++cast_;
  return World::Current().System<PhysicsWorld2D>().Raycast(origin, direction, length, layerMask);
}

int32_t StaticRays::ColumnOf(float x) const {
  const float c = (x - keptLower_.x) * (1 / kColumnWidth);
  const auto last = static_cast<int32_t>(columnStart_.size()) - 2;
  if (!(c > 0)) return 0;
  if (!(c < static_cast<float>(last))) return last;
  return static_cast<int32_t>(c);
}

void StaticRays::Gather(uint64_t shapesVersion, uint32_t layerMask) {
  PhysicsWorld2D& physics = World::Current().System<PhysicsWorld2D>();
  movingShapes_ = shapesVersion;
  movingMask_ = layerMask;
  const uint64_t stamp = physics.StaticQueryStamp(layerMask, keptLower_, keptUpper_, found_);
  covered_ = stamp != 0;
  moving_.clear();
  if (!covered_) return;
  // A moving shape is tested by the cast only when its proxy's box touches the segment's.
  for (b2Fixture* f : found_) {
    const b2AABB& box = f->GetAABB(0);
    moving_.push_back({f, reinterpret_cast<Collider2D*>(f->GetUserData().pointer),
                       {box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}});
  }
  if (stamp == stamp_) return;
  stamp_ = stamp;
  physics.StaticFixturesIn(keptLower_, keptUpper_, found_);
  statics_.clear();
  for (b2Fixture* f : found_) {
    // A static shape's hit lies on the shape, inside its own box.
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    statics_.push_back({f, reinterpret_cast<Collider2D*>(f->GetUserData().pointer),
                        {box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}});
  }
  const auto columns = static_cast<size_t>(std::ceil((keptUpper_.x - keptLower_.x) / kColumnWidth)) + 1;
  columnStart_.assign(columns + 1, 0);
  for (Shape& shape : statics_) {
    shape.column = ColumnOf(shape.lower.x);
    for (int32_t c = shape.column, last = ColumnOf(shape.upper.x); c <= last; ++c) ++columnStart_[static_cast<size_t>(c) + 1];
  }
  for (size_t c = 0; c < columns; ++c) columnStart_[c + 1] += columnStart_[c];
  columnShapes_.resize(columnStart_[columns]);
  std::vector<uint32_t> filled(columnStart_.begin(), columnStart_.end() - 1);
  for (uint32_t i = 0; i < statics_.size(); ++i)
    for (int32_t c = statics_[i].column, last = ColumnOf(statics_[i].upper.x); c <= last; ++c)
      columnShapes_[filled[static_cast<size_t>(c)]++] = i;
}


[[gnu::always_inline]] inline bool StaticRays::SegmentOf(Vec2 origin, Vec2 direction, float length, Segment& out) {
  if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(length) || !(length > 0)) return false;
  // The very segment the cast tests, and a box around it holding every point the cast's tests
  // take from it (its far end comes back as p1 + (p2 - p1) there).
  // Normalized gives a unit axis back as it is: the rays along the ground skip its root.
  const bool axis = (direction.x == 0 && std::fabs(direction.y) == 1) || (direction.y == 0 && std::fabs(direction.x) == 1);
  const Vec2 d = axis ? direction : direction.Normalized();
  const Vec2 end = origin + d * length;
  const b2Vec2 p1{origin.x, origin.y}, p2{end.x, end.y};
  if (!IsFinite(end) || !((p2 - p1).LengthSquared() > 0)) return false;
  const b2Vec2 t = p1 + 1.0f * (p2 - p1);
  out.p1 = origin;
  out.p2 = end;
  out.lower = {std::min(p1.x, std::min(p2.x, t.x)), std::min(p1.y, std::min(p2.y, t.y))};
  out.upper = {std::max(p1.x, std::max(p2.x, t.x)), std::max(p1.y, std::max(p2.y, t.y))};
  return true;
}

bool StaticRays::Ready(Vec2 lower, Vec2 upper, uint32_t layerMask) {
  // Applies pending changes first, as the cast does. While it stays, no shape has moved, come or
  // gone, and nothing gathered is out of date.
  const uint64_t shapes = World::Current().System<PhysicsWorld2D>().ShapesVersion();
  if (lower.x < keptLower_.x || lower.y < keptLower_.y || upper.x > keptUpper_.x || upper.y > keptUpper_.y) {
    keptLower_ = lower - reach_;
    keptUpper_ = upper + reach_;
    stamp_ = 0;
    movingShapes_ = ~0ull;
  }
  if (movingShapes_ != shapes || (layerMask & ~movingMask_) != 0 || (!covered_ && layerMask != movingMask_))
    Gather(shapes, layerMask);
  return covered_;
}

[[gnu::always_inline]] inline bool StaticRays::Wanted(const Shape& s, Vec2 lower, Vec2 upper, uint32_t layerMask, bool triggers) const {
  // Only a shape whose box touches the segment's can be hit.
  if (!Touch(s.lower, s.upper, lower, upper)) return false;
  const b2Fixture* f = s.fixture;
  return s.collider && (layerMask & f->GetFilterData().categoryBits) && (triggers || !f->IsSensor());
}

template <class Test>
[[gnu::always_inline]] inline RaycastHit2D StaticRays::Resolve(const Shape* const* near, int met, const Segment& seg,
                                                               Vec2 origin, Vec2 direction, float length,
                                                               uint32_t layerMask, Test&& test) {
  // A shape's own test gives the same fraction whatever the cast has clipped the ray to by then
  // (as long as the clip is not short of it), so the closest hit among those in reach is the
  // cast's, unless another comes within a hair of it or it lies at fraction 0: then the order the
  // cast meets them in decides.
  constexpr float kTie = 1e-4f;  // of the ray's length
  const b2Vec2 p1{seg.p1.x, seg.p1.y}, p2{seg.p2.x, seg.p2.y};
  b2RayCastInput input;
  input.p1 = p1;
  input.p2 = p2;
  input.maxFraction = 1.0f;
  const Shape* best = nullptr;
  b2RayCastOutput closest{}, output;
  float next = 2;  // the fraction of the second closest hit
  for (int i = 0; i < met; ++i) {
    if (!test(i, input, output)) continue;
    if (!best || output.fraction < closest.fraction) {
      if (best) next = closest.fraction;
      best = near[i];
      closest = output;
    } else {
      next = std::min(next, output.fraction);
    }
  }
  RaycastHit2D hit;
  if (best && next <= 1 && (closest.fraction == 0 || next - closest.fraction <= kTie))
    return Cast(origin, direction, length, layerMask);
  ++answered_;
  if (!best) return hit;
  const float fraction = closest.fraction;
  const b2Vec2 point = (1.0f - fraction) * p1 + fraction * p2;
  hit.collider = best->collider;
  hit.point = {point.x, point.y};
  hit.normal = {closest.normal.x, closest.normal.y};
  hit.fraction = fraction;
  hit.distance = fraction * length;
  return hit;
}

RaycastHit2D StaticRays::Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask) {
  Segment seg;
  if (!SegmentOf(origin, direction, length, seg)) return Cast(origin, direction, length, layerMask);
  if (!Ready(seg.lower, seg.upper, layerMask)) return Cast(origin, direction, length, layerMask);

  const bool triggers = ProjectSettings::Current().queriesHitTriggers;
  const Shape* near[kMost];
  int met = 0;
  const auto consider = [&](const Shape& s) {
    if (!Wanted(s, seg.lower, seg.upper, layerMask, triggers)) return;
    if (met < kMost) near[met] = &s;
    ++met;
  };
  const int32_t first = ColumnOf(seg.lower.x), last = seg.lower.x == seg.upper.x ? first : ColumnOf(seg.upper.x);
  const uint32_t* start = columnStart_.data();
  for (int32_t c = first; c <= last; ++c)
    for (uint32_t i = start[c], n = start[c + 1]; i < n; ++i)
      // A shape over several of the ray's columns counts once, at the first of them.
      if (const Shape& s = statics_[columnShapes_[i]]; s.column == c || c == first) consider(s);
  for (const Shape& s : moving_) consider(s);
  if (met > kMost) return Cast(origin, direction, length, layerMask);
  return Resolve(near, met, seg, origin, direction, length, layerMask,
                 [&](int i, const b2RayCastInput& input, b2RayCastOutput& output) { return near[i]->fixture->RayCast(&output, input, 0); });
}

namespace {

// Whether a polygon on an unturned body has only sides facing along the axes (a box square to
// the world); then its bounds across x, where rays straight down pass its sides' tests.
bool SquareBox(const b2Fixture& f, float& left, float& right) {
  const b2Shape* shape = f.GetShape();
  if (shape->GetType() != b2Shape::e_polygon) return false;
  const b2Rot& q = f.GetBody()->GetTransform().q;
  if (q.c != 1 || q.s != 0) return false;
  const auto& polygon = *static_cast<const b2PolygonShape*>(shape);
  left = -FLT_MAX;
  right = FLT_MAX;
  for (int32 i = 0; i < polygon.m_count; ++i) {
    const b2Vec2 n = polygon.m_normals[i];
    // (A normal made by normalising may fall a float step short of 1; its sign is what counts.)
    if (n.y == 0 && n.x > 0) right = std::min(right, polygon.m_vertices[i].x);
    else if (n.y == 0 && n.x < 0) left = std::max(left, polygon.m_vertices[i].x);
    else if (!(n.x == 0 && n.y != 0)) return false;
  }
  return true;
}

// Whether every ray of a row down from `top` to `bottom` meets the square box at the same
// fraction and with the same normal wherever it starts over it. Box2D's test of a ray against a
// polygon works in the body's frame: unturned, a ray's start there is (x - px, top - py), exactly,
// wherever neither part is 0. A side facing along x then has no ray direction across it
// (denominator 0) and only rejects a ray starting beyond it; a side facing along y gives the same
// numerator and denominator for every ray of the row, so the same entry and exit fractions, as
// long as neither is 0 (a zero's sign there would follow x).
bool RowMeetsAlike(const b2Fixture& f, float top, float bottom) {
  const auto& polygon = *static_cast<const b2PolygonShape*>(f.GetShape());
  const float py = f.GetBody()->GetTransform().p.y;
  const float ay = top - py, by = bottom - py;
  if (ay == 0 || by == 0 || by - ay == 0) return false;
  for (int32 i = 0; i < polygon.m_count; ++i)
    if (polygon.m_normals[i].x == 0 && polygon.m_vertices[i].y - ay == 0) return false;
  return true;
}

}  // namespace

bool StaticRays::StartRow(std::span<const float> xs, float top, float length, uint32_t layerMask) {
  // The row's segments, and a box around them all: the shapes in it are the only ones any of
  // the rays can meet.
  rowSegments_.resize(xs.size());
  if (xs.empty()) return false;
  Vec2 lower, upper;
  for (size_t i = 0; i < xs.size(); ++i) {
    Segment& seg = rowSegments_[i];
    if (!SegmentOf({xs[i], top}, {0, -1}, length, seg)) return false;
    lower = i == 0 ? seg.lower : Vec2{std::min(lower.x, seg.lower.x), std::min(lower.y, seg.lower.y)};
    upper = i == 0 ? seg.upper : Vec2{std::max(upper.x, seg.upper.x), std::max(upper.y, seg.upper.y)};
  }
  if (!Ready(lower, upper, layerMask)) return false;
  const bool triggers = ProjectSettings::Current().queriesHitTriggers;
  row_.clear();
  const auto add = [&](const Shape& s) {
    RowShape& r = row_.emplace_back();
    r.shape = &s;
    // The rays of a row share their start's y and their end's (top less length).
    r.square = SquareBox(*s.fixture, r.left, r.right) && RowMeetsAlike(*s.fixture, rowSegments_[0].p1.y, rowSegments_[0].p2.y);
    r.px = s.fixture->GetBody()->GetTransform().p.x;
  };
  const int32_t first = ColumnOf(lower.x), last = ColumnOf(upper.x);
  const uint32_t* start = columnStart_.data();
  for (int32_t c = first; c <= last; ++c)
    for (uint32_t i = start[c], n = start[c + 1]; i < n; ++i)
      if (const Shape& s = statics_[columnShapes_[i]]; (s.column == c || c == first) && Wanted(s, lower, upper, layerMask, triggers))
        add(s);
  for (const Shape& s : moving_)
    if (Wanted(s, lower, upper, layerMask, triggers)) add(s);
  return true;
}

RaycastHit2D StaticRays::RowRay(size_t i, float length, uint32_t layerMask) {
  // The ray meets those of the row's shapes whose boxes touch its own segment's, as it would
  // find them on its own.
  const Segment& seg = rowSegments_[i];
  const Shape* near[kMost];
  RowShape* rows[kMost];
  int met = 0;
  for (RowShape& r : row_) {
    const Shape* s = r.shape;
    if (!Touch(s->lower, s->upper, seg.lower, seg.upper)) continue;
    if (met < kMost) {
      near[met] = s;
      rows[met] = &r;
    }
    ++met;
  }
  if (met > kMost) return Cast(seg.p1, {0, -1}, length, layerMask);
  return Resolve(near, met, seg, seg.p1, {0, -1}, length, layerMask,
                 [&](int k, const b2RayCastInput& input, b2RayCastOutput& output) {
                   RowShape& r = *rows[k];
                   const float ax = seg.p1.x - r.px;
                   if (!r.square || ax == 0) return r.shape->fixture->RayCast(&output, input, 0);
                   if (!(r.left <= ax && ax <= r.right)) return false;
                   if (r.known == 0) {
                     const bool hit = r.shape->fixture->RayCast(&output, input, 0);
                     r.known = hit ? 1 : -1;
                     r.fraction = output.fraction;
                     r.normal = {output.normal.x, output.normal.y};
                     return hit;
                   }
                   output.fraction = r.fraction;
                   output.normal = {r.normal.x, r.normal.y};
                   return r.known > 0;
                 });
}

}  // namespace tc
