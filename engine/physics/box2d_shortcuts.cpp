// Quick answers in front of two of Box2D's narrow-phase searches, and of its broad phase's pair
// offers (at the end).
//
// Each step Box2D's continuous collision runs b2TimeOfImpact for every contact of an awake
// moving body with static or kinematic ground, each a distance search and more, even where the
// two shapes stay plainly apart through the step: the broad phase pairs shapes whose fattened
// boxes meet, a tenth of a unit around each, so a unit walking above a ground piece's corner or
// the hero's body over the ground keeps one going. And every trigger contact runs b2TestOverlap,
// a distance search from scratch, each step, though most of them (a hitbox over a crate, a
// pickup's zone round a unit) overlap deeply. Both functions are exported by the shared libbox2d
// and called through its symbol table, so the definitions here stand in for them, Box2D's own
// calls included. Each answers only where its answer is sure, with room for float rounding:
// shapes further apart than any impact or overlap the library could report, or a point of one
// shape's core deep inside the other's. Everything else goes to the library's function, so every step is the
// same bit for bit.
#include "engine/physics/box2d_shortcuts.h"

#include <box2d/box2d.h>
#include <box2d/b2_time_of_impact.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

using TimeOfImpactFn = void (*)(b2TOIOutput*, const b2TOIInput*);
using TestOverlapFn = bool (*)(const b2Shape*, int32, const b2Shape*, int32, const b2Transform&, const b2Transform&);

// The next definition of `symbol` after ours: the library's. Without it nothing can stand in.
void* LibrarySymbol(const char* symbol, const char* name) {
  void* found = dlsym(RTLD_NEXT, symbol);
  if (!found) {
    std::fprintf(stderr, "libbox2d's %s not found: %s\n", name, dlerror());
    std::abort();
  }
  return found;
}

TestOverlapFn LibraryTestOverlap() {
  static const auto f = reinterpret_cast<TestOverlapFn>(
      LibrarySymbol("_Z13b2TestOverlapPK7b2ShapeiS1_iRK11b2TransformS4_", "b2TestOverlap"));
  return f;
}

using AddPairFn = void (*)(b2ContactManager*, void*, void*);

AddPairFn LibraryAddPair() {
  static const auto f = reinterpret_cast<AddPairFn>(
      LibrarySymbol("_ZN16b2ContactManager7AddPairEPvS0_", "b2ContactManager::AddPair"));
  return f;
}

TimeOfImpactFn LibraryTimeOfImpact() {
  static const auto f = reinterpret_cast<TimeOfImpactFn>(
      LibrarySymbol("_Z14b2TimeOfImpactP11b2TOIOutputPK10b2TOIInput", "b2TimeOfImpact"));
  return f;
}

std::atomic<bool> gEnabled{true};
std::atomic<uint64_t> gPairsTurnedAway{0};

// Where a shape's core (its vertices' hull, without its rounding radius) can be at any moment
// of a sweep: its centre of mass moves on the segment from c0 to c. A body that does not turn
// in the sweep (static ground, units kept upright) keeps its vertices' offsets from that centre;
// one that turns keeps only their distances. The library works on the angle brought within a
// turn of zero; for an angle already there that changes no more than rounding.
b2AABB SweptCoreBox(const b2DistanceProxy& proxy, const b2Sweep& sweep) {
  b2Vec2 lo, hi;
  if (sweep.a0 == sweep.a && sweep.a == 0) {
    lo = hi = proxy.m_vertices[0] - sweep.localCenter;
    for (int32 i = 1; i < proxy.m_count; ++i) {
      const b2Vec2 v = proxy.m_vertices[i] - sweep.localCenter;
      lo = b2Min(lo, v);
      hi = b2Max(hi, v);
    }
  } else if (sweep.a0 == sweep.a && std::abs(sweep.a) <= 2.0f * b2_pi) {
    const b2Rot q(sweep.a);
    lo = hi = b2Mul(q, proxy.m_vertices[0] - sweep.localCenter);
    for (int32 i = 1; i < proxy.m_count; ++i) {
      const b2Vec2 v = b2Mul(q, proxy.m_vertices[i] - sweep.localCenter);
      lo = b2Min(lo, v);
      hi = b2Max(hi, v);
    }
  } else {
    float reach2 = 0;
    for (int32 i = 0; i < proxy.m_count; ++i) reach2 = std::max(reach2, b2DistanceSquared(proxy.m_vertices[i], sweep.localCenter));
    const float reach = std::sqrt(reach2);
    lo = b2Vec2(-reach, -reach);
    hi = b2Vec2(reach, reach);
  }
  b2AABB box;
  box.lowerBound = b2Min(sweep.c0, sweep.c) + lo;
  box.upperBound = b2Max(sweep.c0, sweep.c) + hi;
  return box;
}

// How far apart two boxes lie along the axis where they are furthest apart (negative: they meet).
float Gap(const b2AABB& a, const b2AABB& b) {
  return std::max(std::max(a.lowerBound.x - b.upperBound.x, b.lowerBound.x - a.upperBound.x),
                  std::max(a.lowerBound.y - b.upperBound.y, b.lowerBound.y - a.upperBound.y));
}

float Reach(const b2AABB& a) {
  return std::max(std::max(std::abs(a.lowerBound.x), std::abs(a.upperBound.x)),
                  std::max(std::abs(a.lowerBound.y), std::abs(a.upperBound.y)));
}

// Whether the library's search would surely find no impact. It reports one (state e_touching)
// only where the distance between the cores it measures at some moment of the sweep, or a
// separation along the axis it derives there from the closest points, falls to its target (the
// radii's sum less three slops, or one slop) plus a quarter slop. Those measures are at least
// the gap between boxes holding the cores through the sweep, less the rounding of the library's
// world points: a float step or so of the coordinates (2.5 million near misses around ground
// boxes of up to 40 units, out to 30,000 units from the origin, never fell short by more than
// 1.1 steps). The margin allows 32 steps and a tenth of a thousandth.
bool SurelyNoImpact(const b2TOIInput& in) {
  const b2AABB a = SweptCoreBox(in.proxyA, in.sweepA);
  const b2AABB b = SweptCoreBox(in.proxyB, in.sweepB);
  const float totalRadius = in.proxyA.m_radius + in.proxyB.m_radius;
  const float target = std::max(b2_linearSlop, totalRadius - 3.0f * b2_linearSlop);
  const float rounding = 32.0f * FLT_EPSILON * (1.0f + std::max(Reach(a), Reach(b)));
  return Gap(a, b) > target + 0.25f * b2_linearSlop + 1e-4f + rounding;
}

// A box around a shape's child with its radius, as ComputeAABB gives it, without the virtual
// call for the kinds our colliders make.
b2AABB ShapeBox(const b2Shape* shape, int32 child, const b2Transform& xf) {
  b2AABB box;
  switch (shape->m_type) {
    case b2Shape::e_circle: {
      const auto* circle = static_cast<const b2CircleShape*>(shape);
      const b2Vec2 p = b2Mul(xf, circle->m_p);
      const b2Vec2 r(circle->m_radius, circle->m_radius);
      box.lowerBound = p - r;
      box.upperBound = p + r;
      return box;
    }
    case b2Shape::e_polygon: {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      b2Vec2 lo = b2Mul(xf, polygon->m_vertices[0]), hi = lo;
      for (int32 i = 1; i < polygon->m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, polygon->m_vertices[i]);
        lo = b2Min(lo, v);
        hi = b2Max(hi, v);
      }
      const b2Vec2 r(polygon->m_radius, polygon->m_radius);
      box.lowerBound = lo - r;
      box.upperBound = hi + r;
      return box;
    }
    default: shape->ComputeAABB(&box, xf, child); return box;
  }
}

// Whether the shapes, radii included, lie apart: their boxes hold them, so boxes apart by more
// than the rounding mean a distance at least that large, where the library says false.
bool SurelyApart(const b2Shape* a, int32 ia, const b2Transform& xa, const b2Shape* b, int32 ib, const b2Transform& xb) {
  const b2AABB boxA = ShapeBox(a, ia, xa);
  const b2AABB boxB = ShapeBox(b, ib, xb);
  const float rounding = 1e-4f + 32.0f * FLT_EPSILON * (1.0f + std::max(Reach(boxA), Reach(boxB)));
  return Gap(boxA, boxB) > rounding;
}

// A point of a shape's core: a circle's centre, a polygon's centroid (inside it, as it is convex).
bool CorePoint(const b2Shape* shape, b2Vec2& local) {
  switch (shape->m_type) {
    case b2Shape::e_circle: local = static_cast<const b2CircleShape*>(shape)->m_p; return true;
    case b2Shape::e_polygon: local = static_cast<const b2PolygonShape*>(shape)->m_centroid; return true;
    default: return false;
  }
}

// Whether the world point lies inside the polygon's core by more than `margin` from every side.
bool DeepInside(const b2PolygonShape& polygon, const b2Transform& xf, b2Vec2 world, float margin) {
  const b2Vec2 p = b2MulT(xf, world);
  for (int32 i = 0; i < polygon.m_count; ++i)
    if (b2Dot(polygon.m_normals[i], p - polygon.m_vertices[i]) > -margin) return false;
  return true;
}

// Whether a point of one core lies deep in the other: then the cores overlap, their distance is
// 0 and the library's answer is true.
bool SurelyOverlapping(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
  if (a->m_type != b2Shape::e_polygon) return false;
  b2Vec2 local;
  if (!CorePoint(b, local)) return false;
  const b2Vec2 world = b2Mul(xb, local);
  const float reach = std::max(std::max(std::abs(world.x), std::abs(world.y)), std::max(std::abs(xa.p.x), std::abs(xa.p.y)));
  return DeepInside(*static_cast<const b2PolygonShape*>(a), xa, world, 1e-4f + 32.0f * FLT_EPSILON * (1.0f + reach));
}

// A circle against a polygon or another circle, where the library's distance search has a plain
// answer: the distance from the circle's centre to the other's core (a polygon's vertices' hull,
// 0 inside it; a circle's centre), measured here to within rounding, lies clearly below or above
// the radii's sum. The search finds that distance to within rounding too (for a point against a
// hull it ends on the closest feature), and answers true below the sum. 1: overlapping, 0: apart,
// -1: too close to call.
int CircleAnswer(const b2CircleShape& circle, const b2Transform& xc, const b2Shape* other, const b2Transform& xo) {
  const b2Vec2 c = b2Mul(xc, circle.m_p);
  float reach = std::max(std::abs(c.x), std::abs(c.y));
  float distance = 0;
  if (other->m_type == b2Shape::e_circle) {
    const b2Vec2 o = b2Mul(xo, static_cast<const b2CircleShape*>(other)->m_p);
    reach = std::max(reach, std::max(std::abs(o.x), std::abs(o.y)));
    distance = b2Distance(c, o);
  } else if (other->m_type == b2Shape::e_polygon) {
    const auto* polygon = static_cast<const b2PolygonShape*>(other);
    const int32 n = polygon->m_count;
    bool inside = true;
    float closest2 = FLT_MAX;
    b2Vec2 v1 = b2Mul(xo, polygon->m_vertices[n - 1]);
    for (int32 i = 0; i < n; ++i) {
      const b2Vec2 v2 = b2Mul(xo, polygon->m_vertices[i]);
      reach = std::max(reach, std::max(std::abs(v2.x), std::abs(v2.y)));
      const b2Vec2 e = v2 - v1, w = c - v1;
      if (b2Cross(e, w) < 0) inside = false;  // beyond this side (the hull winds anticlockwise)
      const float ee = b2Dot(e, e);
      const float t = ee > 0 ? b2Clamp(b2Dot(w, e) / ee, 0.0f, 1.0f) : 0.0f;
      closest2 = std::min(closest2, b2DistanceSquared(c, v1 + t * e));
      v1 = v2;
    }
    distance = inside ? 0 : std::sqrt(closest2);
  } else {
    return -1;
  }
  const float radii = circle.m_radius + other->m_radius;
  const float rounding = 1e-4f + 32.0f * FLT_EPSILON * (1.0f + reach);
  if (distance < radii - rounding) return 1;
  if (distance > radii + rounding) return 0;
  return -1;
}

// Two polygons, where the library's distance search has a plain answer. Along each side's normal
// (both polygons' sides) the other's vertices lie some way beyond the side or behind it; the
// greatest of these separations is at most the cores' distance, and when no side separates them
// the cores overlap (they are convex). So a greatest separation below 0 by more than the rounding
// means overlapping cores, where the library's distance is 0 (true); above the radii's sum by
// more than the rounding, the library's distance is above the sum too (false). 1: overlapping,
// 0: apart, -1: too close to call.
int PolygonAnswer(const b2PolygonShape& a, const b2Transform& xa, const b2PolygonShape& b, const b2Transform& xb) {
  // Each polygon's vertices in the other's frame, so its own sides need no turning.
  const b2Transform x = b2MulT(xa, xb);  // b's frame in a's
  b2Vec2 ba[b2_maxPolygonVertices], ab[b2_maxPolygonVertices];  // b's vertices in a's frame, a's in b's
  float extent = 0;  // the furthest a vertex lies from its own origin, along either axis
  for (int32 i = 0; i < b.m_count; ++i) {
    ba[i] = b2Mul(x, b.m_vertices[i]);
    extent = std::max(extent, std::abs(b.m_vertices[i].x) + std::abs(b.m_vertices[i].y));
  }
  for (int32 i = 0; i < a.m_count; ++i) {
    ab[i] = b2MulT(x, a.m_vertices[i]);
    extent = std::max(extent, std::abs(a.m_vertices[i].x) + std::abs(a.m_vertices[i].y));
  }
  // The rounding of the world coordinates the library works in, and of the frames' change here.
  const float reach = std::max(std::max(std::abs(xa.p.x), std::abs(xa.p.y)), std::max(std::abs(xb.p.x), std::abs(xb.p.y))) + extent;
  const float rounding = 1e-4f + 32.0f * FLT_EPSILON * (1.0f + reach);
  const float apart = a.m_radius + b.m_radius + rounding;
  // The greatest separation of the other's vertices from a polygon's sides; stops early once
  // they are plainly apart.
  // Along a side facing straight along an axis of its frame (a box's), the other's nearest vertex
  // is found from the corners of the box around them.
  const auto separation = [apart](const b2PolygonShape& shape, const b2Vec2* other, int32 otherCount) {
    b2Vec2 lo = other[0], hi = other[0];
    for (int32 j = 1; j < otherCount; ++j) {
      lo = b2Min(lo, other[j]);
      hi = b2Max(hi, other[j]);
    }
    float most = -FLT_MAX;
    for (int32 i = 0; i < shape.m_count; ++i) {
      const b2Vec2 n = shape.m_normals[i], v = shape.m_vertices[i];
      float least;
      if (n.y == 0 && (n.x == 1 || n.x == -1)) {
        least = n.x > 0 ? lo.x - v.x : v.x - hi.x;
      } else if (n.x == 0 && (n.y == 1 || n.y == -1)) {
        least = n.y > 0 ? lo.y - v.y : v.y - hi.y;
      } else {
        least = FLT_MAX;
        for (int32 j = 0; j < otherCount; ++j) least = std::min(least, b2Dot(n, other[j] - v));
      }
      most = std::max(most, least);
      if (most > apart) break;
    }
    return most;
  };
  float most = separation(a, ba, b.m_count);
  if (most <= apart) most = std::max(most, separation(b, ab, a.m_count));
  if (most < -rounding) return 1;
  if (most > apart) return 0;
  return -1;
}

// Whether `filter` is the library's own, which decides by the fixtures' filter data alone. The
// answer for a kind of filter is kept by its vtable, as the type compare costs more than the
// pair test it guards.
bool IsLibraryFilter(const b2ContactFilter* filter) {
  static std::atomic<const void*> known{nullptr};
  const void* vtable = nullptr;
  std::memcpy(&vtable, filter, sizeof vtable);
  if (vtable == known.load(std::memory_order_relaxed)) return true;
  if (typeid(*filter) != typeid(b2ContactFilter)) return false;
  known.store(vtable, std::memory_order_relaxed);
  return true;
}

// Whether Box2D would refuse to pair the two fixtures whatever contacts they have: both bodies
// without mass, a joint between them that keeps them apart, or layers that ignore each other
// (the library filter's rule). Fixtures on one body are left to the library.
bool SurelyRefused(const b2Fixture* fa, const b2Fixture* fb) {
  const b2Body* ba = fa->GetBody();
  const b2Body* bb = fb->GetBody();
  if (ba == bb) return false;
  if (ba->GetType() != b2_dynamicBody && bb->GetType() != b2_dynamicBody) return true;
  const b2Filter& x = fa->GetFilterData();
  const b2Filter& y = fb->GetFilterData();
  if (x.groupIndex == y.groupIndex && x.groupIndex != 0) {
    if (x.groupIndex < 0) return true;
  } else if ((x.maskBits & y.categoryBits) == 0 || (x.categoryBits & y.maskBits) == 0) {
    return true;
  }
  for (const b2JointEdge* j = bb->GetJointList(); j; j = j->next)
    if (j->other == ba && !j->joint->GetCollideConnected()) return true;
  return false;
}

}  // namespace

namespace tc {

bool Box2DShortcutsEnabled() { return gEnabled.load(std::memory_order_relaxed); }
void SetBox2DShortcutsEnabled(bool on) { gEnabled.store(on, std::memory_order_relaxed); }
uint64_t Box2DPairsTurnedAway() { return gPairsTurnedAway.load(std::memory_order_relaxed); }

}  // namespace tc

void b2TimeOfImpact(b2TOIOutput* output, const b2TOIInput* input) {
  if (gEnabled.load(std::memory_order_relaxed) && SurelyNoImpact(*input)) {
    // The library's answer for shapes that stay apart.
    output->state = b2TOIOutput::e_separated;
    output->t = input->tMax;
    return;
  }
  LibraryTimeOfImpact()(output, input);
}

bool b2TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB, const b2Transform& xfA,
                   const b2Transform& xfB) {
  if (gEnabled.load(std::memory_order_relaxed)) {
    if (SurelyOverlapping(shapeA, xfA, shapeB, xfB) || SurelyOverlapping(shapeB, xfB, shapeA, xfA)) return true;
    if (SurelyApart(shapeA, indexA, xfA, shapeB, indexB, xfB)) return false;
    int circle = -1;
    if (shapeA->m_type == b2Shape::e_circle) circle = CircleAnswer(*static_cast<const b2CircleShape*>(shapeA), xfA, shapeB, xfB);
    else if (shapeB->m_type == b2Shape::e_circle) circle = CircleAnswer(*static_cast<const b2CircleShape*>(shapeB), xfB, shapeA, xfA);
    if (circle >= 0) return circle == 1;
    if (shapeA->m_type == b2Shape::e_polygon && shapeB->m_type == b2Shape::e_polygon) {
      const int polygons = PolygonAnswer(*static_cast<const b2PolygonShape*>(shapeA), xfA,
                                         *static_cast<const b2PolygonShape*>(shapeB), xfB);
      if (polygons >= 0) return polygons == 1;
    }
  }
  return LibraryTestOverlap()(shapeA, indexA, shapeB, indexB, xfA, xfB);
}


// The broad phase offers every pair of shapes whose fattened boxes meet, one of them moved, each
// step it moved. The library's AddPair first walks one body's whole contact list for a contact
// the pair already has, and only then asks whether the two may touch at all. Those answers are
// plain reads, and a refused pair is left alone just as one found in the list is; so asking
// them first spares the walk for pairs that can never touch (a big trigger over the ground, a
// crowd over layers it ignores). Only with the library's own filter: another may count its
// calls. Everything else goes to the library, which decides as before.
void b2ContactManager::AddPair(void* proxyUserDataA, void* proxyUserDataB) {
  if (gEnabled.load(std::memory_order_relaxed) && m_contactFilter && IsLibraryFilter(m_contactFilter) &&
      SurelyRefused(static_cast<b2FixtureProxy*>(proxyUserDataA)->fixture,
                    static_cast<b2FixtureProxy*>(proxyUserDataB)->fixture)) {
    gPairsTurnedAway.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  LibraryAddPair()(this, proxyUserDataA, proxyUserDataB);
}
