// A quick answer in front of Box2D's time-of-impact search.
//
// Each step Box2D's continuous collision runs b2TimeOfImpact for every contact of an awake
// moving body with static or kinematic ground, each a distance search and more, even where the
// two shapes stay plainly apart through the step: the broad phase pairs shapes whose fattened
// boxes meet, a tenth of a unit around each, so a unit walking above a ground piece's corner or
// the hero's body over the ground keeps one going. b2TimeOfImpact is exported by the shared
// libbox2d and called through its symbol table, so the definition here stands in for it,
// Box2D's own call included. It answers only where boxes holding both shapes through the whole
// sweep lie further apart than any impact the library could report, with room for its float
// rounding; everything else goes to the library's function. The world's solver reads only
// whether the library found an impact, so the steps are the same bit for bit.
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

namespace {

using TimeOfImpactFn = void (*)(b2TOIOutput*, const b2TOIInput*);

TimeOfImpactFn LibraryTimeOfImpact() {
  // The next definition after ours: the library's.
  static const TimeOfImpactFn f = [] {
    void* found = dlsym(RTLD_NEXT, "_Z14b2TimeOfImpactP11b2TOIOutputPK10b2TOIInput");
    if (!found) {
      std::fprintf(stderr, "libbox2d's b2TimeOfImpact not found: %s\n", dlerror());
      std::abort();
    }
    return reinterpret_cast<TimeOfImpactFn>(found);
  }();
  return f;
}

std::atomic<bool> gEnabled{true};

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

}  // namespace

namespace tc {

bool Box2DShortcutsEnabled() { return gEnabled.load(std::memory_order_relaxed); }
void SetBox2DShortcutsEnabled(bool on) { gEnabled.store(on, std::memory_order_relaxed); }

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
