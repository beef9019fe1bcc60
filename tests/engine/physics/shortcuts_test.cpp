// The quick answers in front of Box2D's time-of-impact search and overlap test agree with the
// library's own, case by case and over whole simulated worlds.
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <box2d/b2_time_of_impact.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/box2d_shortcuts.h"

extern int b2_toiCalls;  // libbox2d's own count of time-of-impact searches

namespace tc::test {
namespace {

// Runs `f` with the shortcuts on or off, leaving them on.
template <class F>
auto With(bool on, F&& f) {
  SetBox2DShortcutsEnabled(on);
  auto r = f();
  SetBox2DShortcutsEnabled(true);
  return r;
}

struct Shapes {
  b2CircleShape circle;
  b2PolygonShape box;
  b2PolygonShape hull;
  b2EdgeShape edge;
  const b2Shape* Pick(std::mt19937& rng) {
    std::uniform_real_distribution<float> size(0.05f, 1.5f);
    switch (rng() % 4) {
      case 0:
        circle.m_radius = size(rng);
        circle.m_p.Set(size(rng) - 0.7f, size(rng) - 0.7f);
        return &circle;
      case 1: box.SetAsBox(size(rng), size(rng) * 0.5f, b2Vec2(size(rng) - 0.7f, 0), size(rng)); return &box;
      case 2: {
        // Corners around a circle at uneven distances: a hull Box2D accepts.
        b2Vec2 points[6];
        std::uniform_real_distribution<float> r(0.2f, 1.0f);
        for (int k = 0; k < 6; ++k) points[k] = r(rng) * b2Vec2(std::cos(k * b2_pi / 3), std::sin(k * b2_pi / 3));
        hull.Set(points, 6);
        return &hull;
      }
      default:
        edge.SetTwoSided(b2Vec2(-size(rng), 0), b2Vec2(size(rng), size(rng) * 0.2f));
        return &edge;
    }
  }
};

// Places near the origin and far along the ground of a long run, where floats are coarse.
b2Vec2 Somewhere(std::mt19937& rng) {
  static const float kOrigins[] = {0.0f, 37.5f, -512.0f, 3000.0f, 12000.0f};
  std::uniform_real_distribution<float> jitter(-2, 2);
  return {kOrigins[rng() % 5] + jitter(rng), jitter(rng)};
}

TEST(Box2DShortcutsTest, OverlapAnswersMatchTheLibraryFromDeepInsideToJustApart) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  Shapes sa, sb;
  int overlapping = 0, apart = 0;
  for (int i = 0; i < 60000; ++i) {
    const b2Shape* a = sa.Pick(rng);
    const b2Shape* b = sb.Pick(rng);
    const b2Transform xa(Somewhere(rng), b2Rot(unit(rng) * 7));
    // B from well inside A out to just beyond its reach, so many fall near either edge of it.
    const float angle = unit(rng) * 2 * b2_pi;
    const float reach = 2.4f * unit(rng) * unit(rng);
    const b2Transform xb(xa.p + reach * b2Vec2(std::cos(angle), std::sin(angle)), b2Rot(unit(rng) * 7));
    const bool fast = With(true, [&] { return b2TestOverlap(a, 0, b, 0, xa, xb); });
    const bool slow = With(false, [&] { return b2TestOverlap(a, 0, b, 0, xa, xb); });
    ASSERT_EQ(fast, slow) << "case " << i;
    (slow ? overlapping : apart) += 1;
  }
  EXPECT_GT(overlapping, 10000);
  EXPECT_GT(apart, 10000);
}

// A shape at the edge of another's reach (a foot check on the ground, a pickup's zone round a
// unit, a hitbox grazing a body): a circle, or a polygon's nearest vertex, set at the radii's sum
// from the other's core plus a small gap either way, off a side, a corner or a circle, near the
// origin and far along the run.
TEST(Box2DShortcutsTest, OverlapAnswersAtTheEdgeOfReachMatchTheLibrary) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1);
  Shapes sa, sb;
  // Boxes square to their bodies, as our box colliders make them.
  b2PolygonShape squareA, squareB;
  std::uniform_real_distribution<float> size(0.05f, 1.5f);
  int overlapping = 0, apart = 0;
  for (int i = 0; i < 60000; ++i) {
    const b2Shape* other = sb.Pick(rng);
    const b2Shape* placed = sa.Pick(rng);
    if (i % 3 == 0) {
      squareA.SetAsBox(size(rng), size(rng));
      other = &squareA;
    }
    if (i % 4 == 0) {
      squareB.SetAsBox(size(rng), size(rng));
      placed = &squareB;
    }
    if (other->m_type == b2Shape::e_edge || placed->m_type == b2Shape::e_edge) continue;
    const b2Transform xo(Somewhere(rng), b2Rot(i % 3 == 0 ? 0.0f : unit(rng) * 7));
    // A point of the other's core and the way out of it there: a vertex or a side's middle.
    b2Vec2 at, out;
    if (other->m_type == b2Shape::e_circle) {
      const float angle = unit(rng) * 2 * b2_pi;
      out.Set(std::cos(angle), std::sin(angle));
      at = b2Mul(xo, static_cast<const b2CircleShape*>(other)->m_p);
    } else {
      const auto* polygon = static_cast<const b2PolygonShape*>(other);
      const int32 k = static_cast<int32>(rng() % static_cast<unsigned>(polygon->m_count));
      const b2Vec2 v1 = polygon->m_vertices[k], v2 = polygon->m_vertices[(k + 1) % polygon->m_count];
      if (rng() % 2) {
        at = b2Mul(xo, v1);
        out = b2Mul(xo.q, polygon->m_normals[k] + polygon->m_normals[(k + polygon->m_count - 1) % polygon->m_count]);
      } else {
        at = b2Mul(xo, v1 + unit(rng) * (v2 - v1));
        out = b2Mul(xo.q, polygon->m_normals[k]);
      }
      out.Normalize();
    }
    // The placed shape's point nearest the other: a circle's centre, the polygon's vertex
    // furthest back along `out`.
    const b2Rot q(i % 5 == 0 ? 0.0f : unit(rng) * 7);
    b2Vec2 near;
    if (placed->m_type == b2Shape::e_circle) {
      near = b2Mul(q, static_cast<const b2CircleShape*>(placed)->m_p);
    } else {
      const auto* polygon = static_cast<const b2PolygonShape*>(placed);
      near = b2Mul(q, polygon->m_vertices[0]);
      for (int32 k = 1; k < polygon->m_count; ++k)
        if (b2Dot(b2Mul(q, polygon->m_vertices[k]), out) < b2Dot(near, out)) near = b2Mul(q, polygon->m_vertices[k]);
    }
    const float gap = (unit(rng) - 0.5f) * (i % 2 ? 1e-3f : 0.05f);
    const b2Transform xp(at + (placed->m_radius + other->m_radius + gap) * out - near, q);
    const bool flip = rng() % 2;
    const auto test = [&] {
      return flip ? b2TestOverlap(other, 0, placed, 0, xo, xp) : b2TestOverlap(placed, 0, other, 0, xp, xo);
    };
    const bool fast = With(true, test);
    const bool slow = With(false, test);
    ASSERT_EQ(fast, slow) << "case " << i << " gap " << gap;
    (slow ? overlapping : apart) += 1;
  }
  EXPECT_GT(overlapping, 10000);
  EXPECT_GT(apart, 10000);
}

// Both answers for one sweep; fails the test where they part. True when the library finds an impact.
bool SameImpact(const b2TOIInput& in, int i) {
  const b2TOIOutput fast = With(true, [&] {
    b2TOIOutput o;
    b2TimeOfImpact(&o, &in);
    return o;
  });
  const b2TOIOutput slow = With(false, [&] {
    b2TOIOutput o;
    b2TimeOfImpact(&o, &in);
    return o;
  });
  // The world's solver reads only whether they touch, and then when.
  EXPECT_EQ(fast.state == b2TOIOutput::e_touching, slow.state == b2TOIOutput::e_touching) << "case " << i;
  if (slow.state == b2TOIOutput::e_touching) {
    EXPECT_EQ(fast.t, slow.t) << "case " << i;
  }
  return slow.state == b2TOIOutput::e_touching;
}

TEST(Box2DShortcutsTest, TimeOfImpactFindsTheSameImpactsAsTheLibrary) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1);
  Shapes sa, sb;
  int touching = 0, apartAtEnds = 0;
  for (int i = 0; i < 40000; ++i) {
    b2TOIInput in;
    in.proxyA.Set(sa.Pick(rng), 0);
    in.proxyB.Set(sb.Pick(rng), 0);
    // A: still (ground) or turning; B: moving past or into it, upright or spinning.
    in.sweepA.localCenter.Set(unit(rng) * 0.2f - 0.1f, unit(rng) * 0.2f - 0.1f);
    in.sweepA.c0 = Somewhere(rng);
    in.sweepA.a0 = unit(rng) * 6 - 3;
    const bool aStill = rng() % 2;
    in.sweepA.c = aStill ? in.sweepA.c0 : in.sweepA.c0 + b2Vec2(unit(rng) - 0.5f, unit(rng) - 0.5f);
    in.sweepA.a = aStill ? in.sweepA.a0 : in.sweepA.a0 + unit(rng) - 0.5f;
    in.sweepA.alpha0 = 0;
    in.sweepB.localCenter.Set(unit(rng) * 0.2f - 0.1f, 0);
    const float angle = unit(rng) * 2 * b2_pi;
    const float reach = 0.3f + 3.0f * unit(rng);
    in.sweepB.c0 = in.sweepA.c0 + reach * b2Vec2(std::cos(angle), std::sin(angle));
    const float speed = unit(rng) * 2.5f;  // up to a step's worth at Box2D's speed cap
    const float heading = unit(rng) * 2 * b2_pi;
    in.sweepB.c = in.sweepB.c0 + speed * b2Vec2(std::cos(heading), std::sin(heading));
    in.sweepB.a0 = rng() % 3 == 0 ? 20.0f : unit(rng) * 2 - 1;  // now and then past a full turn
    in.sweepB.a = rng() % 2 ? in.sweepB.a0 : in.sweepB.a0 + unit(rng) * 2 - 1;
    in.sweepB.alpha0 = rng() % 4 == 0 ? unit(rng) * 0.5f : 0;
    in.tMax = 1;
    const bool touches = SameImpact(in, i);
    if (HasFailure()) return;
    touching += touches;
    b2Transform a0, a1, b0, b1;
    in.sweepA.GetTransform(&a0, 0);
    in.sweepA.GetTransform(&a1, 1);
    in.sweepB.GetTransform(&b0, 0);
    in.sweepB.GetTransform(&b1, 1);
    b2DistanceInput d;
    d.proxyA = in.proxyA;
    d.proxyB = in.proxyB;
    d.useRadii = true;
    auto distance = [&](const b2Transform& xa, const b2Transform& xb) {
      d.transformA = xa;
      d.transformB = xb;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &d);
      return out.distance;
    };
    apartAtEnds += touches && distance(a0, b0) > 0.01f && distance(a1, b1) > 0.01f;
  }
  EXPECT_GT(touching, 1000);
  // Impacts in the middle of a sweep, apart at both ends: a test of the ends alone would miss them.
  EXPECT_GT(apartAtEnds, 20);
}

// Shapes meeting a ground box's face or corner, at and just beyond the library's reach, from
// the origin to far along a long run where floats are coarse: the margin's own cases.
TEST(Box2DShortcutsTest, TimeOfImpactNearMissesOverGroundAgreeFarFromTheOrigin) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0, 1);
  static const float kOrigins[] = {0.0f, 100.0f, 1000.0f, 3000.0f, 12000.0f, 30000.0f};
  b2PolygonShape ground, body;
  int touching = 0;
  for (int i = 0; i < 60000; ++i) {
    ground.SetAsBox(0.5f + unit(rng) * 20, 0.2f + unit(rng) * 2);
    if (rng() % 2) {
      body.SetAsBox(0.1f + unit(rng), 0.1f + unit(rng));
    } else {
      b2Vec2 points[8];
      for (int k = 0; k < 8; ++k) points[k] = (0.2f + unit(rng)) * b2Vec2(std::cos(k * b2_pi / 4), std::sin(k * b2_pi / 4));
      body.Set(points, 8);
    }
    b2TOIInput in;
    in.proxyA.Set(&ground, 0);
    in.proxyB.Set(&body, 0);
    in.sweepA.localCenter.SetZero();
    in.sweepA.c0.Set(kOrigins[i % 6] + unit(rng) * 10, unit(rng));
    in.sweepA.c = in.sweepA.c0;
    in.sweepA.a0 = in.sweepA.a = rng() % 2 ? 0.0f : unit(rng) * 0.6f - 0.3f;
    in.sweepA.alpha0 = 0;
    in.sweepB.localCenter.Set(unit(rng) * 0.1f, unit(rng) * 0.1f);
    const float angle = unit(rng) * 2 * b2_pi;
    in.sweepB.c0 = in.sweepA.c0 + (0.3f + unit(rng) * 12) * b2Vec2(std::cos(angle), 0.15f * std::sin(angle));
    in.sweepB.c = in.sweepB.c0 + b2Vec2(unit(rng) * 0.6f - 0.3f, unit(rng) * 0.6f - 0.3f);
    in.sweepB.a0 = rng() % 2 ? 0.0f : unit(rng) - 0.5f;
    in.sweepB.a = rng() % 3 ? in.sweepB.a0 : in.sweepB.a0 + unit(rng) * 0.2f;
    in.sweepB.alpha0 = 0;
    in.tMax = 1;
    touching += SameImpact(in, i);
    if (HasFailure()) return;
  }
  EXPECT_GT(touching, 300);
}

// A world of falling, spinning and fast bodies over static ground, with triggers among them:
// every pose, speed and contact event is the same bit for bit with the shortcuts on or off.
struct Journal : b2ContactListener {
  std::vector<int> events;
  void BeginContact(b2Contact* c) override { Note(c, 1); }
  void EndContact(b2Contact* c) override { Note(c, 2); }
  void Note(b2Contact* c, int kind) {
    events.push_back(kind);
    events.push_back(static_cast<int>(c->GetFixtureA()->GetUserData().pointer));
    events.push_back(static_cast<int>(c->GetFixtureB()->GetUserData().pointer));
  }
};

std::vector<float> Simulate(int& toiCalls) {
  b2World world(b2Vec2(0, -30));
  Journal journal;
  world.SetContactListener(&journal);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(0, 1);
  int id = 1;
  for (int g = 0; g < 12; ++g) {
    b2BodyDef def;
    def.position.Set(g * 4.0f, unit(rng) * 0.5f);
    def.angle = unit(rng) * 0.2f - 0.1f;
    b2Body* ground = world.CreateBody(&def);
    b2PolygonShape s;
    s.SetAsBox(2, 0.5f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.userData.pointer = static_cast<uintptr_t>(id++);
    ground->CreateFixture(&fd);
  }
  std::vector<b2Body*> bodies;
  for (int i = 0; i < 60; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(unit(rng) * 44, 1 + unit(rng) * 8);
    def.linearVelocity.Set(unit(rng) * 20 - 10, unit(rng) * 40 - 30);
    def.angularVelocity = unit(rng) * 6 - 3;
    def.fixedRotation = i % 3 == 0;
    def.bullet = i % 10 == 0;
    b2Body* b = world.CreateBody(&def);
    b2CircleShape c;
    c.m_radius = 0.1f + unit(rng) * 0.4f;
    b2PolygonShape p;
    p.SetAsBox(0.1f + unit(rng) * 0.5f, 0.1f + unit(rng) * 0.5f);
    b2FixtureDef fd;
    fd.shape = i % 2 ? static_cast<const b2Shape*>(&c) : &p;
    fd.density = 1;
    fd.isSensor = i % 7 == 0;
    fd.userData.pointer = static_cast<uintptr_t>(id++);
    b->CreateFixture(&fd);
    bodies.push_back(b);
  }
  const int before = b2_toiCalls;
  for (int step = 0; step < 240; ++step) world.Step(1.0f / 60, 8, 3);
  toiCalls = b2_toiCalls - before;
  std::vector<float> out;
  for (b2Body* b : bodies) {
    out.insert(out.end(), {b->GetPosition().x, b->GetPosition().y, b->GetAngle(), b->GetLinearVelocity().x,
                           b->GetLinearVelocity().y, b->GetAngularVelocity(), b->IsAwake() ? 1.0f : 0.0f});
  }
  for (int e : journal.events) out.push_back(static_cast<float>(e));
  return out;
}

TEST(Box2DShortcutsTest, AWorldStepsBitForBitAlikeAndBox2DCallsTheQuickAnswers) {
  int fastCalls = 0, slowCalls = 0;
  const std::vector<float> fast = With(true, [&] { return Simulate(fastCalls); });
  const std::vector<float> slow = With(false, [&] { return Simulate(slowCalls); });
  ASSERT_EQ(fast.size(), slow.size());
  EXPECT_EQ(std::memcmp(fast.data(), slow.data(), fast.size() * sizeof(float)), 0);
  // The library's own step reaches ours: fewer of its searches run with them on.
  EXPECT_GT(slowCalls, 0);
  EXPECT_LT(fastCalls, slowCalls);
}


// The broad phase's pair offers: a world where most offered pairs can never touch (layers that
// ignore each other, groups, bodies without mass, joints that keep their bodies apart, a big
// trigger dragged over everything as the garbage removers are) steps bit for bit alike, with
// the same contacts in the same order in the world's and every body's lists.
struct PairCounter : b2ContactFilter {
  int calls = 0;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    ++calls;
    return b2ContactFilter::ShouldCollide(a, b);
  }
};

std::vector<float> CrowdOfLayers(b2ContactFilter* filter, uint64_t& turnedAway) {
  b2World world(b2Vec2(0, -10));
  Journal journal;
  world.SetContactListener(&journal);
  if (filter) world.SetContactFilter(filter);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1);
  int id = 1;
  auto fixture = [&](b2Body* b, float hx, float hy, uint16 category, uint16 mask, int16 group, bool sensor) {
    b2PolygonShape s;
    s.SetAsBox(hx, hy);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = 1;
    fd.isSensor = sensor;
    fd.filter.categoryBits = category;
    fd.filter.maskBits = mask;
    fd.filter.groupIndex = group;
    fd.userData.pointer = static_cast<uintptr_t>(id++);
    return b->CreateFixture(&fd);
  };
  auto body = [&](b2BodyType type, float x, float y) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(x, y);
    return world.CreateBody(&def);
  };
  for (int g = 0; g < 10; ++g) fixture(body(b2_staticBody, g * 3.0f, 0), 1.5f, 0.5f, 0x1, 0xFFFF, 0, false);
  // Categories 2..16 with masks that take in only some of the others; groups now and then.
  std::vector<b2Body*> moving;
  std::vector<b2Fixture*> changeable;
  for (int i = 0; i < 70; ++i) {
    const b2BodyType type = i % 9 == 0 ? b2_kinematicBody : b2_dynamicBody;
    b2Body* b = body(type, unit(rng) * 28, 1 + unit(rng) * 6);
    if (type == b2_kinematicBody) b->SetLinearVelocity(b2Vec2(unit(rng) * 4 - 2, 0));
    const uint16 category = static_cast<uint16>(1u << (1 + i % 4));
    const uint16 mask = static_cast<uint16>(0x1 | (i % 3 == 0 ? 0xFFFF : 1u << (1 + (i + 1) % 4)));
    const int16 group = static_cast<int16>(i % 5 == 0 ? -1 : i % 5 == 1 ? 2 : 0);
    changeable.push_back(fixture(b, 0.2f + unit(rng) * 0.4f, 0.2f + unit(rng) * 0.4f, category, mask, group, i % 6 == 0));
    if (i % 4 == 0) fixture(b, 0.15f, 0.15f, category, mask, group, true);  // a second shape on the body
    moving.push_back(b);
  }
  // Joints between overlapping neighbours, keeping them apart or not.
  for (int i = 0; i + 1 < 20; i += 2) {
    b2RevoluteJointDef jd;
    jd.Initialize(moving[i], moving[i + 1], moving[i]->GetPosition());
    jd.collideConnected = i % 4 == 0;
    world.CreateJoint(&jd);
  }
  // A big trigger dragged across everything each step, over layers it mostly ignores.
  b2Body* sweeper = body(b2_dynamicBody, -20, 3);
  sweeper->SetGravityScale(0);
  sweeper->SetFixedRotation(true);
  fixture(sweeper, 6, 20, 0x20, 0x2 | 0x8, 0, true);

  const uint64_t before = Box2DPairsTurnedAway();
  std::vector<float> out;
  for (int step = 0; step < 240; ++step) {
    sweeper->SetTransform(b2Vec2(-20 + step * 0.25f, 3), 0);
    sweeper->SetAwake(true);
    if (step % 40 == 20) {
      // Layers changed mid-run: contacts that now fail the filter go at the next step.
      b2Fixture* f = changeable[static_cast<size_t>(step / 40) * 7 % changeable.size()];
      b2Filter data = f->GetFilterData();
      data.maskBits = static_cast<uint16>(data.maskBits ^ 0x6);
      f->SetFilterData(data);
    }
    world.Step(1.0f / 60, 8, 3);
  }
  turnedAway = Box2DPairsTurnedAway() - before;
  for (b2Body* b : moving)
    out.insert(out.end(), {b->GetPosition().x, b->GetPosition().y, b->GetAngle(), b->GetLinearVelocity().x,
                           b->GetLinearVelocity().y, b->IsAwake() ? 1.0f : 0.0f});
  auto idOf = [](b2Fixture* f) { return static_cast<float>(f->GetUserData().pointer); };
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) out.insert(out.end(), {idOf(c->GetFixtureA()), idOf(c->GetFixtureB())});
  for (b2Body* b : moving) {
    out.push_back(-1);
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) out.push_back(idOf(e->contact->GetFixtureA()));
  }
  for (int e : journal.events) out.push_back(static_cast<float>(e));
  return out;
}

TEST(Box2DShortcutsTest, PairsThatCanNeverTouchAreTurnedAwayWithTheSameWorldAsTheLibrarys) {
  uint64_t fastRefused = 0, slowRefused = 0;
  const std::vector<float> fast = With(true, [&] { return CrowdOfLayers(nullptr, fastRefused); });
  const std::vector<float> slow = With(false, [&] { return CrowdOfLayers(nullptr, slowRefused); });
  ASSERT_EQ(fast.size(), slow.size());
  EXPECT_EQ(std::memcmp(fast.data(), slow.data(), fast.size() * sizeof(float)), 0);
  EXPECT_GT(fastRefused, 500u);  // the library's own broad phase reaches ours
  EXPECT_EQ(slowRefused, 0u);
}

TEST(Box2DShortcutsTest, AFilterOfOurOwnIsAskedExactlyAsTheLibraryWouldAskIt) {
  PairCounter fastFilter, slowFilter;
  uint64_t fastRefused = 0, slowRefused = 0;
  const std::vector<float> fast = With(true, [&] { return CrowdOfLayers(&fastFilter, fastRefused); });
  const std::vector<float> slow = With(false, [&] { return CrowdOfLayers(&slowFilter, slowRefused); });
  ASSERT_EQ(fast.size(), slow.size());
  EXPECT_EQ(std::memcmp(fast.data(), slow.data(), fast.size() * sizeof(float)), 0);
  EXPECT_GT(slowFilter.calls, 0);
  EXPECT_EQ(fastFilter.calls, slowFilter.calls);
  EXPECT_EQ(fastRefused, 0u);
}

}  // namespace
}  // namespace tc::test
