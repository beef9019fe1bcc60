// Circle overlaps and ray casts: masks, triggers, exact shapes, each collider once.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/physics/static_rays.h"
#include "physics_fixture.h"

namespace tc::test {
namespace {

using Lines = std::vector<std::string>;

class QueriesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ProjectSettings::Current().layers = {"Default", "A", "B"};
  }
  static uint32_t Bit(int layer) { return 1u << layer; }
  static Lines Names(const std::vector<Collider2D*>& cs) {
    Lines out;
    for (Collider2D* c : cs) out.push_back(c->object().name);
    return out;
  }
  SceneObject* OnLayer(const std::string& name, Vec2 pos, int layer) {
    SceneObject* o = Make(name, pos);
    o->layer = layer;
    return o;
  }
};

TEST_F(QueriesTest, OverlapCircleRespectsMasksAndReturnsEachColliderOnce) {
  // Several fixtures each: a capsule (three) and a concave outline (several pieces).
  SceneObject* capsule = OnLayer("Capsule", {0, 0}, 1);
  Add<CapsuleCollider2D>(capsule, [](CapsuleCollider2D& c) { c.size = {0.6f, 2}; });
  SceneObject* ell = OnLayer("Ell", {0.3f, 0.3f}, 1);
  Add<PolygonCollider2D>(ell, [](PolygonCollider2D& p) { p.points = {{0, 0}, {1, 0}, {1, 0.2f}, {0.2f, 0.2f}, {0.2f, 1}, {0, 1}}; });
  SceneObject* crate = OnLayer("Crate", {-0.6f, 0}, 2);
  Box(crate, {0.5f, 0.5f});
  SceneObject* sensor = OnLayer("Sensor", {0, -0.6f}, 1);
  Circle(sensor, 0.2f, true);
  // Its bounding box meets the circle, its shape does not.
  SceneObject* diamond = OnLayer("Diamond", {1.6f, 1.6f}, 1);
  diamond->SetLocalRotation(45);
  Box(diamond, {1, 1});
  SceneObject* far = OnLayer("Far", {10, 0}, 1);
  Box(far);
  SceneObject* off = OnLayer("Off", {0.1f, 0}, 1);
  Box(off)->SetEnabled(false);
  SceneObject* asleep = OnLayer("Inactive", {-0.1f, 0}, 1);
  Box(asleep);
  asleep->SetActive(false);

  // Seen before any step: a query builds what is pending.
  EXPECT_EQ(Names(Physics2D::OverlapCircle({0, 0}, 1, Physics2D::kAllLayers)),
            (Lines{"Capsule", "Ell", "Crate", "Sensor"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircle({0, 0}, 1, Bit(1))), (Lines{"Capsule", "Ell", "Sensor"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircle({0, 0}, 1, Bit(2))), Lines{"Crate"});
  EXPECT_EQ(Names(Physics2D::OverlapCircle({0, 0}, 1, Bit(0))), Lines{});
  ProjectSettings::Current().queriesHitTriggers = false;
  EXPECT_EQ(Names(Physics2D::OverlapCircle({0, 0}, 1, Bit(1))), (Lines{"Capsule", "Ell"}));

  // The caller's list is cleared and reused.
  std::vector<Collider2D*> out{nullptr, nullptr};
  Physics2D::OverlapCircle({10, 0}, 0.1f, Physics2D::kAllLayers, out);
  EXPECT_EQ(Names(out), Lines{"Far"});
}

TEST_F(QueriesTest, OverlapCircleTestsTheRealShape) {
  SceneObject* ell = Make("Ell");
  Add<PolygonCollider2D>(ell, [](PolygonCollider2D& p) { p.points = {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}; });
  SceneObject* ball = Make("Ball", {5, 0});
  Circle(ball, 1);
  EXPECT_EQ(NamesAt({1.5f, 0.25f}), Lines{"Ell"});
  EXPECT_EQ(NamesAt({0.25f, 1.5f}), Lines{"Ell"});
  EXPECT_TRUE(NamesAt({1.5f, 1.5f}).empty()) << "the notch of the L";
  EXPECT_TRUE(NamesAt({5.8f, 0.8f}).empty()) << "inside the ball's box, outside the ball";
  EXPECT_EQ(NamesAt({5.6f, 0.6f}), Lines{"Ball"});
  EXPECT_EQ(NamesAt({7, 0}, 1.0f), Lines{"Ball"}) << "touching counts";
}

// Most shapes of a wide query are settled by their boxes alone; the answer must stay the exact
// shape test's for every shape, right up to the circle's edge, and a one-collider test must
// agree with the wide query.
TEST_F(QueriesTest, CircleQueriesGiveTheExactShapeTestsAnswerUpToTheEdge) {
  // A spiral of boxes, turned boxes, balls, capsules and L-shapes, some on bodies, every few
  // hundredths of a unit further out, so every radius below has shapes just inside and outside.
  std::vector<Collider2D*> all;
  for (int i = 0; i < 700; ++i) {
    const float angle = static_cast<float>(i) * 2.39996f;
    const float distance = 0.3f + static_cast<float>(i) * 0.0173f;
    SceneObject* o = Make("S" + std::to_string(i), {distance * std::cos(angle), distance * std::sin(angle)});
    o->SetLocalRotation(static_cast<float>(i * 37 % 360));
    if (i % 3 == 0) Body(o, RigidbodyType2D::Kinematic);
    switch (i % 5) {
      case 0: all.push_back(Box(o, {0.3f, 0.2f})); break;
      case 1: all.push_back(Box(o, {0.05f, 0.4f}, true)); break;
      case 2: all.push_back(Circle(o, 0.1f, false, {0.05f, 0})); break;
      case 3: all.push_back(Add<CapsuleCollider2D>(o, [](CapsuleCollider2D& c) { c.size = {0.15f, 0.5f}; })); break;
      default:
        all.push_back(Add<PolygonCollider2D>(o, [](PolygonCollider2D& p) {
          p.points = {{0, 0}, {0.4f, 0}, {0.4f, 0.1f}, {0.1f, 0.1f}, {0.1f, 0.4f}, {0, 0.4f}};
        }));
    }
  }
  Steps(1);

  // The exact test of every fixture in the Box2D world, child by child.
  auto exact = [this](Vec2 centre, float radius) {
    b2CircleShape circle;
    circle.m_p.Set(centre.x, centre.y);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    std::vector<Collider2D*> out;
    for (b2Body* b = physics().box2d().GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
          if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, b->GetTransform())) {
            out.push_back(reinterpret_cast<Collider2D*>(f->GetUserData().pointer));
            break;
          }
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  for (Vec2 centre : {Vec2{0, 0}, Vec2{0.37f, -0.21f}, Vec2{-3, 2}})
    for (float radius : {0.2f, 1.0f, 2.5f, 4.04f, 7.3f, 11.0f, 40.0f}) {
      SCOPED_TRACE("centre " + std::to_string(centre.x) + "," + std::to_string(centre.y) + " radius " +
                   std::to_string(radius));
      const std::vector<Collider2D*> expected = exact(centre, radius);
      EXPECT_EQ(Names(Physics2D::OverlapCircle(centre, radius)), Names(expected));
      for (Collider2D* c : all) {
        const bool in = std::find(expected.begin(), expected.end(), c) != expected.end();
        ASSERT_EQ(Physics2D::OverlapsCircle(*c, centre, radius), in) << c->object().name;
      }
    }
}

TEST_F(QueriesTest, OneColliderTestFollowsTheWideQuerysRules) {
  SceneObject* solid = OnLayer("Solid", {0, 0}, 1);
  BoxCollider2D* box = Box(solid);
  SceneObject* sensor = OnLayer("Sensor", {0.5f, 0}, 2);
  CircleCollider2D* ball = Circle(sensor, 0.3f, true);
  SceneObject* off = OnLayer("Off", {0, 0.5f}, 1);
  BoxCollider2D* disabled = Box(off);
  disabled->SetEnabled(false);

  // Pending shapes are built first, as the wide query builds them.
  EXPECT_TRUE(Physics2D::OverlapsCircle(*box, {0, 0}, 1));
  EXPECT_TRUE(Physics2D::OverlapsCircle(*box, {1.2f, 0}, 0.7f)) << "touching counts";
  EXPECT_FALSE(Physics2D::OverlapsCircle(*box, {3, 0}, 1));
  EXPECT_FALSE(Physics2D::OverlapsCircle(*box, {0, 0}, 1, Bit(2))) << "another layer";
  EXPECT_TRUE(Physics2D::OverlapsCircle(*ball, {0, 0}, 1, Bit(2)));
  ProjectSettings::Current().queriesHitTriggers = false;
  EXPECT_FALSE(Physics2D::OverlapsCircle(*ball, {0, 0}, 1)) << "triggers unseen";
  EXPECT_FALSE(Physics2D::OverlapsCircle(*disabled, {0, 0}, 1)) << "nothing built";
  EXPECT_FALSE(Physics2D::OverlapsCircle(*box, {std::nanf(""), 0}, 1));
  EXPECT_FALSE(Physics2D::OverlapsCircle(*box, {0, 0}, std::nanf("")));
  EXPECT_TRUE(Physics2D::OverlapsCircle(*box, {0.2f, 0}, -1)) << "a negative radius is a point";
}

TEST_F(QueriesTest, RayStopsAtTheFirstColliderOnItsLayersAndIgnoresOthers) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "created far to near" : "created near to far");
    struct Placed {
      const char* name;
      float x;
      int layer;
      bool trigger;
    };
    std::vector<Placed> boxes{{"Ghost", 2, 2, false}, {"Mist", 3, 1, true}, {"Wall", 4, 1, false}, {"Back", 6, 1, false}};
    if (reversed) std::reverse(boxes.begin(), boxes.end());
    std::vector<SceneObject*> made;
    for (const Placed& s : boxes) {
      SceneObject* o = OnLayer(s.name, {s.x, 0}, s.layer);
      Box(o, {1, 1}, s.trigger);
      made.push_back(o);
    }
    Steps(1);

    ProjectSettings::Current().queriesHitTriggers = false;
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10, Bit(1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name, "Wall");
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.35f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);

    ProjectSettings::Current().queriesHitTriggers = true;
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Bit(1)).collider->object().name, "Mist");
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Bit(1) | Bit(2)).collider->object().name, "Ghost");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f, Bit(1) | Bit(2))) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 10)) << "nothing behind";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 0)) << "no length";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10)) << "no direction";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1e-30f)) << "a length below float resolution";

    for (SceneObject* o : made) world.Destroy(o);
    Steps(1);
  }
}

TEST_F(QueriesTest, EqualHitsGoToTheEarlierCollider) {
  SceneObject* a = Make("First", {2, 0});
  Box(a, {1, 1});
  SceneObject* b = Make("Second", {2, 0.2f});
  Box(b, {1, 1});
  Steps(1);
  EXPECT_EQ(Physics2D::Raycast({0, 0.1f}, {1, 0}, 10).collider->object().name, "First");
}

// The reference: every enabled fixture on the asked layers tested in turn, the closest hit kept
// (the earlier collider on a tie). Rays may answer from their own index of the bodies; that index
// has to follow every kind of change to agree with this.
RaycastHit2D RayByEveryShape(b2World& w, Vec2 origin, Vec2 dir, float length, uint32_t mask) {
  RaycastHit2D best;
  b2RayCastInput in;
  in.p1 = {origin.x, origin.y};
  const Vec2 end = origin + dir.Normalized() * length;
  in.p2 = {end.x, end.y};
  in.maxFraction = 1;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      if (!c || !(mask & f->GetFilterData().categoryBits)) continue;
      b2RayCastOutput out;
      if (!f->RayCast(&out, in, 0)) continue;
      if (best.collider && (out.fraction > best.fraction || (out.fraction == best.fraction && c->id() > best.collider->id())))
        continue;
      best.collider = c;
      best.fraction = out.fraction;
    }
  }
  return best;
}

// The same for circles: every enabled fixture on the layers, Box2D's exact test, by collider id.
std::vector<Collider2D*> CircleByEveryShape(b2World& w, Vec2 centre, float radius, uint32_t mask) {
  b2CircleShape circle;
  circle.m_p = {centre.x, centre.y};
  circle.m_radius = radius;
  b2Transform identity;
  identity.SetIdentity();
  std::vector<Collider2D*> out;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      if (c && (mask & f->GetFilterData().categoryBits) &&
          b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, b->GetTransform()))
        out.push_back(c);
    }
  }
  std::sort(out.begin(), out.end(), [](Collider2D* x, Collider2D* y) { return x->id() < y->id(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST_F(QueriesTest, RaysAndCirclesAgreeWithEveryShapeTestedInTurnAsBodiesComeGoMoveAndChangeKind) {
  Random::Seed(5);
  struct Thing {
    SceneObject* o;
    Rigidbody2D* rb;  // null: a collider with no body of its own is static
  };
  std::vector<Thing> things;
  const auto make = [&](int i, bool crowd) {
    SceneObject* o = OnLayer("T" + std::to_string(i), {Random::Range(-20.0f, 20.0f), Random::Range(-5.0f, 5.0f)},
                             crowd ? 1 : Random::Range(0, 3));
    Rigidbody2D* rb = nullptr;
    switch (crowd ? 1 : Random::Range(0, 4)) {
      case 0: rb = Body(o, RigidbodyType2D::Static); break;
      case 1: rb = Body(o, RigidbodyType2D::Dynamic); break;
      case 2: rb = Body(o, RigidbodyType2D::Kinematic); break;
      default: break;
    }
    if (Random::Range(0, 2) == 0) Box(o, {Random::Range(0.3f, 3.0f), Random::Range(0.3f, 3.0f)}, Random::Range(0, 4) == 0);
    else Circle(o, Random::Range(0.2f, 1.5f), Random::Range(0, 4) == 0);
    things.push_back({o, rb});
  };
  int made = 0;
  for (; made < 30; ++made) make(made, false);
  Steps(1);
  const RigidbodyType2D kinds[] = {RigidbodyType2D::Static, RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Now and then a crowd on one layer: more moving bodies than a ray tests one by one.
    const bool crowd = round % 15 == 7;
    for (int i = 0, births = crowd ? 40 : Random::Range(0, 4); i < births; ++i) make(made++, crowd);
    for (int i = 0; i < 6 && !things.empty(); ++i) {
      Thing& t = things[static_cast<size_t>(Random::Range(0, static_cast<int>(things.size())))];
      switch (Random::Range(0, 6)) {
        case 0: t.o->SetPosition(Vec3{Random::Range(-20.0f, 20.0f), Random::Range(-5.0f, 5.0f), 0}); break;
        case 1: if (t.rb) t.rb->bodyType = kinds[Random::Range(0, 3)]; break;
        case 2:
          if (t.rb && Random::Range(0, 2) == 0) t.rb->SetEnabled(!t.rb->IsEnabled());
          else t.o->SetActive(!t.o->activeSelf());
          break;
        case 3: t.o->layer = Random::Range(0, 3); break;
        case 4: t.o->SetLocalScale({Random::Range(0.5f, 2.0f), 1, 1}); break;
        default: {
          world.Destroy(t.o);
          t = things.back();
          things.pop_back();
        }
      }
    }
    Steps(1);
    for (int r = 0; r < 40; ++r) {
      // Half the rays aim at a thing where it is now, from above or from the side.
      Vec2 from{Random::Range(-22.0f, 22.0f), Random::Range(-6.0f, 6.0f)};
      Vec2 dir{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
      if (r % 2 && !things.empty()) {
        const Vec2 at = things[static_cast<size_t>(r) % things.size()].o->position().xy();
        from = r % 4 == 1 ? at + Vec2{0, 4} : at + Vec2{-4, 0.05f};
        dir = r % 4 == 1 ? Vec2{0, -1} : Vec2{1, 0};
      }
      const float length = Random::Range(0.5f, 12.0f);
      for (uint32_t mask : {Bit(1), Bit(0) | Bit(2), Physics2D::kAllLayers}) {
        if (r % 4 == 0) {
          const float radius = Random::Range(0.1f, 6.0f);
          EXPECT_EQ(Physics2D::OverlapCircle(from, radius, mask), CircleByEveryShape(physics().box2d(), from, radius, mask))
              << "circle " << r << " at " << from.x << "," << from.y << " mask " << mask;
        }
        const RaycastHit2D want = RayByEveryShape(physics().box2d(), from, dir, length, mask);
        const RaycastHit2D got = Physics2D::Raycast(from, dir, length, mask);
        ASSERT_EQ(got.collider, want.collider) << "ray " << r << " from " << from.x << "," << from.y << " mask " << mask;
        if (want) {
          EXPECT_EQ(got.fraction, want.fraction);
        }
      }
    }
  }
}

// A caller may keep a ray's answer while the static query stamp of the ray's box holds: asked
// again then, the ray must give the same hit. The world changes a little each round: moving
// bodies come, go, move and sleep; now and then a static shape does.
TEST_F(QueriesTest, ARayAskedAgainUnderAnUnchangedStaticStampGivesTheSameHit) {
  Random::Seed(11);
  std::vector<SceneObject*> moving;
  std::vector<SceneObject*> statics;
  const auto make = [&](bool dynamic) {
    SceneObject* o = OnLayer("T", {Random::Range(-20.0f, 20.0f), Random::Range(-5.0f, 5.0f)}, Random::Range(0, 3));
    if (dynamic) Body(o, Random::Range(0, 2) ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
    else if (Random::Range(0, 2)) Body(o, RigidbodyType2D::Static);  // or a collider with no body: static too
    if (Random::Range(0, 2) == 0) Box(o, {Random::Range(0.3f, 3.0f), Random::Range(0.3f, 3.0f)}, Random::Range(0, 4) == 0);
    else Circle(o, Random::Range(0.2f, 1.5f), Random::Range(0, 4) == 0);
    (dynamic ? moving : statics).push_back(o);
  };
  for (int i = 0; i < 20; ++i) make(false);
  for (int i = 0; i < 6; ++i) make(true);
  Steps(1);
  struct Kept {
    Vec2 from, dir;
    float length = 0;
    uint32_t mask = 0;
    uint64_t stamp = 0;
    RaycastHit2D hit;
  };
  std::vector<Kept> rays;
  for (int r = 0; r < 60; ++r) {
    Kept k;
    k.from = {Random::Range(-22.0f, 22.0f), Random::Range(-6.0f, 6.0f)};
    k.dir = Vec2{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)}.Normalized();
    k.length = Random::Range(0.5f, 8.0f);
    if (r % 2) {  // straight down onto a static shape
      k.from = statics[static_cast<size_t>(r / 2) % statics.size()]->position().xy() + Vec2{Random::Range(-0.3f, 0.3f), 4};
      k.dir = {0, -1};
    }
    k.mask = r % 3 == 0 ? Bit(1) : r % 3 == 1 ? Bit(0) | Bit(2) : Physics2D::kAllLayers;
    rays.push_back(k);
  }
  const auto box = [](const Kept& k, Vec2& lower, Vec2& upper) {
    const Vec2 to = k.from + k.dir * k.length;
    lower = Vec2{std::fmin(k.from.x, to.x), std::fmin(k.from.y, to.y)} - Vec2{0.1f, 0.1f};
    upper = Vec2{std::fmax(k.from.x, to.x), std::fmax(k.from.y, to.y)} + Vec2{0.1f, 0.1f};
  };
  int comparedKept = 0;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int i = 0; i < 2 && !moving.empty(); ++i) {
      SceneObject* o = moving[static_cast<size_t>(Random::Range(0, static_cast<int>(moving.size())))];
      switch (Random::Range(0, 4)) {
        case 0: o->SetPosition(Vec3{Random::Range(-20.0f, 20.0f), Random::Range(-5.0f, 5.0f), 0}); break;
        case 1: o->SetActive(!o->activeSelf()); break;
        case 2: o->GetComponent<Rigidbody2D>()->SetVelocity({Random::Range(-3.0f, 3.0f), 0}); break;
        default: o->GetComponent<Rigidbody2D>()->Sleep();
      }
    }
    if (round % 5 == 4) {
      switch (Random::Range(0, 4)) {
        case 0: make(false); break;
        case 1: make(true); break;
        case 2: statics.back()->SetPosition(Vec3{Random::Range(-20.0f, 20.0f), Random::Range(-5.0f, 5.0f), 0}); break;
        default: {
          const auto at = static_cast<size_t>(Random::Range(0, static_cast<int>(statics.size())));
          world.Destroy(statics[at]);
          statics.erase(statics.begin() + static_cast<std::ptrdiff_t>(at));
        }
      }
    }
    Steps(1);
    for (Kept& k : rays) {
      Vec2 lower, upper;
      box(k, lower, upper);
      const uint64_t stamp = Physics2D::StaticQueryStamp(k.mask, lower, upper);
      const RaycastHit2D hit = Physics2D::Raycast(k.from, k.dir, k.length, k.mask);
      if (stamp != 0 && stamp == k.stamp) {
        ++comparedKept;
        ASSERT_EQ(hit.collider, k.hit.collider) << "ray from " << k.from.x << "," << k.from.y;
        EXPECT_EQ(hit.fraction, k.hit.fraction);
        EXPECT_EQ(hit.point, k.hit.point);
      }
      k.stamp = stamp;
      k.hit = hit;
    }
  }
  EXPECT_GT(comparedKept, 0) << "some answers were kept across rounds";
}

// The same hit to the bit (a zero's sign included).
void ExpectSameHit(const RaycastHit2D& got, const RaycastHit2D& want) {
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  ASSERT_EQ(got.collider, want.collider);
  EXPECT_EQ(bits(got.fraction), bits(want.fraction));
  EXPECT_EQ(bits(got.distance), bits(want.distance));
  EXPECT_EQ(bits(got.point.x), bits(want.point.x));
  EXPECT_EQ(bits(got.point.y), bits(want.point.y));
  EXPECT_EQ(bits(got.normal.x), bits(want.normal.x));
  EXPECT_EQ(bits(got.normal.y), bits(want.normal.y));
}

// StaticRays keeps the shapes around its rays from one ray to the next: asked the same rays round
// after round as the world changes under them (static shapes laid there, moved, freed, turned into
// triggers; moving bodies pushed in, sleeping, switched off; triggers hidden from queries), it
// must give what a cast gives, hit for hit, asked one ray at a time or a row of rays down at once.
TEST_F(QueriesTest, StaticRaysGiveWhatACastGivesAsTheWorldChangesUnderThem) {
  Random::Seed(5);
  // Spots the rays look at, each with its own StaticRays (as each looker keeps its own).
  struct Ray {
    Vec2 from, dir;
    float length;
    uint32_t mask;
  };
  struct Spot {
    Vec2 at;
    std::vector<Ray> rays;
    StaticRays fast{{8, 5}};
  };
  std::vector<Spot> spots(6);
  const auto near = [&](const Spot& s) {
    return s.at + Vec2{Random::Range(-1.0f, 7.0f), Random::Range(-5.0f, 1.0f)};
  };
  std::vector<SceneObject*> moving;
  std::vector<SceneObject*> statics;
  const auto make = [&](bool dynamic, Vec2 at) {
    SceneObject* o = OnLayer("T", at, Random::Range(0, 3));
    if (dynamic) Body(o, Random::Range(0, 2) ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
    else if (Random::Range(0, 2)) Body(o, RigidbodyType2D::Static);  // or a collider with no body: static too
    switch (Random::Range(0, 3)) {
      case 0: Box(o, {Random::Range(0.3f, 6.0f), Random::Range(0.3f, 3.0f)}, Random::Range(0, 5) == 0); break;
      case 1: Circle(o, Random::Range(0.2f, 1.5f), Random::Range(0, 5) == 0); break;
      default:  // a block with a hump, in convex pieces sharing edges
        Add<PolygonCollider2D>(o, [](PolygonCollider2D& p) {
          p.points = {{3, -2}, {3, 0}, {2, 0}, {1.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {0, -2}};
        });
    }
    (dynamic ? moving : statics).push_back(o);
  };
  for (Spot& s : spots) {
    s.at = {Random::Range(-18.0f, 18.0f), Random::Range(-4.0f, 4.0f)};
    for (int i = 0; i < 4; ++i) make(false, near(s));
    const uint32_t mask = Random::Range(0, 2) == 0 ? Bit(1) | Bit(2) : Physics2D::kAllLayers;
    // Looks down along the ground and ahead at knee height, as the autopilot's probes do, and a
    // few rays every which way.
    for (float x = 0; x < 6; x += 0.35f) s.rays.push_back({s.at + Vec2{x, 0}, {0, -1}, 4, mask});
    for (float x = 0; x < 6; x += 0.75f) s.rays.push_back({s.at + Vec2{x, -1}, {1, 0}, 1.5f, x < 3 ? Physics2D::kAllLayers : Bit(0)});
    for (int i = 0; i < 4; ++i)
      s.rays.push_back({near(s), Vec2{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)}.Normalized(), Random::Range(0.5f, 3.0f), mask});
  }
  {
    // Seams, where shapes in reach tie: two blocks side by side (the one on the right made first)
    // and a block with a hump, whose convex pieces share edges; rays straight down on the seams.
    Spot& seams = spots.emplace_back();
    seams.at = {40, 1};
    Box(OnLayer("Right", {43, -1}, 1), {2, 2});
    Box(OnLayer("Left", {41, -1}, 1), {2, 2});
    Add<PolygonCollider2D>(OnLayer("Hump", {44, 0}, 1), [](PolygonCollider2D& p) {
      p.points = {{3, -2}, {3, 0}, {2, 0}, {1.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {0, -2}};
    });
    for (float x : {40.5f, 42.0f, 43.0f, 44.0f, 44.5f, 45.0f, 45.5f, 46.0f, 46.5f, 47.0f})
      seams.rays.push_back({{x, 1}, {0, -1}, 4, Physics2D::kAllLayers});
  }
  for (int i = 0; i < 12; ++i) make(true, near(spots[static_cast<size_t>(i) % spots.size()]));
  const auto spot = [&]() -> Spot& { return spots[static_cast<size_t>(Random::Range(0, static_cast<int>(spots.size())))]; };
  uint64_t answered = 0, cast = 0;
  int hits = 0;
  std::vector<RaycastHit2D> rowHits;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int i = 0; i < 3; ++i) {
      SceneObject* o = moving[static_cast<size_t>(Random::Range(0, static_cast<int>(moving.size())))];
      switch (Random::Range(0, 4)) {
        case 0: o->SetPosition(Vec3(near(spot()))); break;
        case 1: o->SetActive(!o->activeSelf()); break;
        case 2: o->GetComponent<Rigidbody2D>()->SetVelocity({Random::Range(-8.0f, 8.0f), Random::Range(-3.0f, 3.0f)}); break;
        default: o->GetComponent<Rigidbody2D>()->Sleep();
      }
    }
    if (round % 3 == 2) {
      SceneObject* o = statics[static_cast<size_t>(Random::Range(0, static_cast<int>(statics.size())))];
      switch (Random::Range(0, 5)) {
        case 0: make(false, near(spot())); break;
        case 1: o->SetPosition(Vec3(near(spot()))); break;
        case 2: o->GetComponents<Collider2D>()[0]->isTrigger = !o->GetComponents<Collider2D>()[0]->isTrigger; break;
        case 3: ProjectSettings::Current().queriesHitTriggers = !ProjectSettings::Current().queriesHitTriggers; break;
        default:
          world.Destroy(o);
          std::erase(statics, o);
      }
    }
    // Half the rounds ask before the step (the changes still pending), half after it.
    if (round % 4 < 2) Steps(1);
    for (Spot& s : spots) {
      // The rays down from one height, asked one by one and (before or after them) as a row.
      std::vector<float> row;
      for (const Ray& r : s.rays)
        if (r.dir == Vec2{0, -1} && r.from.y == s.rays.front().from.y) row.push_back(r.from.x);
      const Ray& down = s.rays.front();
      const auto askRow = [&] {
        // Some rows are left off part way, as a look that has seen enough stops.
        const size_t stop = Random::Range(0, 3) == 0 ? static_cast<size_t>(Random::Range(0, static_cast<int>(row.size()))) : row.size();
        rowHits.clear();
        s.fast.RaycastDown(row, down.from.y, down.length, down.mask, [&](size_t i, const RaycastHit2D& hit) {
          EXPECT_EQ(i, rowHits.size());
          rowHits.push_back(hit);
          return i + 1 < stop;
        });
        ASSERT_EQ(rowHits.size(), std::max<size_t>(std::min(stop, row.size()), row.empty() ? 0 : 1));
        for (size_t i = 0; i < rowHits.size(); ++i) {
          SCOPED_TRACE("row ray from " + std::to_string(row[i]));
          ExpectSameHit(rowHits[i], Physics2D::Raycast({row[i], down.from.y}, down.dir, down.length, down.mask));
        }
      };
      if (round % 2 == 0) askRow();
      for (const Ray& r : s.rays) {
        const RaycastHit2D want = Physics2D::Raycast(r.from, r.dir, r.length, r.mask);
        SCOPED_TRACE("ray from " + std::to_string(r.from.x) + "," + std::to_string(r.from.y) + " along " +
                     std::to_string(r.dir.x) + "," + std::to_string(r.dir.y));
        ExpectSameHit(s.fast.Raycast(r.from, r.dir, r.length, r.mask), want);
        hits += want ? 1 : 0;
      }
      if (round % 2 == 1) askRow();
    }
    if (round % 4 >= 2) Steps(1);
  }
  for (const Spot& s : spots) {
    answered += s.fast.answered();
    cast += s.fast.cast();
  }
  EXPECT_GT(hits, 0);
  EXPECT_GT(answered, cast) << "most rays were answered from the kept shapes";
  EXPECT_GT(cast, 0u) << "and some (ties on seams, crowds) were cast";
}

}  // namespace
}  // namespace tc::test
