// Collider shapes: scale, flips, offsets, child poses, outlines and bad data.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace tc::test {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to the fixture. It gives the collider tests their own suite name and a base that
// FlipTest can join with a parameter.
class ShapesTest : public PhysicsTest {};

// `hit` and `miss` are relative to the owning object, so one pair serves both the box at (10, 0)
// and the body at (0, 10).
struct FlipCase {
  const char* name;
  Vec3 scale;
  Vec2 hit;   // a point inside the built shape
  Vec2 miss;  // where the shape would be without the scale
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in FlipCase's namespace.
// Failures then print the case name instead of raw bytes.
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }


class FlipTest : public ShapesTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, ScaledObjectsOffsetColliderFollowsTheScale) {
  const FlipCase& c = GetParam();
  SceneObject* o = Make("Thing", {10, 0});
  Box(o, {1, 1}, false, {2, 0});
  SceneObject* body = Make("Unit", {0, 10});
  Body(body);
  // The arm sits at local x 1 and its circle is offset by 1 more, so unscaled it is centred 2 to
  // the right of the body, just like the box on "Thing". At scale 2 both land at 4, which needs
  // the child's position and the collider's offset scaled alike.
  SceneObject* arm = Make("Arm", {1, 0}, body);
  Circle(arm, 0.25f, false, {1, 0});

  // As built at creation.
  o->SetLocalScale(c.scale);
  body->SetLocalScale(c.scale);
  // No step runs between setting the scale and these queries, unlike the later changes, which get
  // a step first.
  EXPECT_EQ(NamesAt(Vec2{10, 0} + c.hit), Lines{"Thing"});
  EXPECT_TRUE(NamesAt(Vec2{10, 0} + c.miss).empty());
  EXPECT_EQ(NamesAt(Vec2{0, 10} + c.hit), Lines{"Arm"}) << "a child collider in its body's frame";
  EXPECT_TRUE(NamesAt(Vec2{0, 10} + c.miss).empty());

  // And rebuilt when the scale changes back at run time.
  o->SetLocalScale({1, 1, 1});
  body->SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(NamesAt({12, 0}), Lines{"Thing"});
  EXPECT_EQ(NamesAt({2, 10}), Lines{"Arm"});
  // Unscaled and FlippedY have their hit at (2, 0), where the restored box also lies, so only the
  // other cases can expect that point to be empty.
  if (!(c.hit == Vec2{2, 0})) {
    EXPECT_TRUE(NamesAt(Vec2{10, 0} + c.hit).empty());
  }
  o->SetLocalScale(c.scale);
  body->SetLocalScale(c.scale);
  Steps(1);
  EXPECT_EQ(NamesAt(Vec2{10, 0} + c.hit), Lines{"Thing"});
  EXPECT_EQ(NamesAt(Vec2{0, 10} + c.hit), Lines{"Arm"});
}

// Grown puts the box's centre at 4 and its sides at x 3 and 5. Its miss of 2.7 lies just outside,
// yet would be inside a box that grew around an unscaled offset, from 1 to 3. The names become
// part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Scales, FlipTest,
                         ::testing::Values(FlipCase{"Unscaled", {1, 1, 1}, {2, 0}, {-2, 0}},
                                           FlipCase{"FlippedX", {-1, 1, 1}, {-2, 0}, {2, 0}},
                                           FlipCase{"Grown", {2, 2, 1}, {4, 0}, {2.7f, 0}},
                                           FlipCase{"FlippedAndGrown", {-2, 2, 1}, {-4, 0}, {4, 0}},
                                           FlipCase{"FlippedY", {1, -1, 1}, {2, 0}, {-2, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Mirroring one axis reverses the winding of the points. With the offset of 1, the long arm's
// local x of 0 to 2 becomes world x -3 to -1, and the upright covers -1.5 to -1.
TEST_F(ShapesTest, FlippedOutlineKeepsItsShape) {
  SceneObject* o = Make("Ell");
  o->SetLocalScale({-1, 1, 1});
  Add<PolygonCollider2D>(o, [](PolygonCollider2D& p) {
    p.offset = {1, 0};
    p.points = {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}};
  });
  SceneObject* ball = Make("Ball", {-2, 4});
  Body(ball, RigidbodyType2D::Dynamic, 1);
  Circle(ball, 0.2f);
  EXPECT_EQ(NamesAt({-2.5f, 0.25f}), Lines{"Ell"});
  EXPECT_EQ(NamesAt({-1.25f, 1.5f}), Lines{"Ell"});
  EXPECT_TRUE(NamesAt({-2.5f, 1.5f}).empty()) << "the notch, mirrored";
  EXPECT_TRUE(NamesAt({2.5f, 0.25f}).empty());
  // Mirrored pieces still collide from the right side.
  Steps(100);
  // The arm's top is at 0.5 and the ball's radius is 0.2, so its centre settles at 0.7.
  EXPECT_NEAR(ball->position().y, 0.7f, 0.05f) << "rests on the mirrored arm at x " << ball->position().x;
}

TEST_F(ShapesTest, ChildMovedWithinItsBodyRebuildsThere) {
  SceneObject* unit = Make("Unit");
  Body(unit);
  SceneObject* hitbox = Make("Hitbox", {1, 0}, unit);
  Box(hitbox, {0.5f, 0.5f}, true);
  Steps(1);
  EXPECT_EQ(NamesAt({1, 0}), (Lines{"Hitbox"}));
  // Only the child's local pose changes here; the body stays put, so the rebuild can't depend on
  // the body moving.
  hitbox->SetLocalPosition({0, 2});
  hitbox->SetLocalRotation(30);
  Steps(1);
  EXPECT_TRUE(NamesAt({1, 0}).empty());
  EXPECT_EQ(NamesAt({0, 2}), Lines{"Hitbox"});
}

TEST_F(ShapesTest, CapsuleRunsAlongItsDirection) {
  SceneObject* up = Make("Up");
  Add<CapsuleCollider2D>(up, [](CapsuleCollider2D& c) { c.size = {1, 3}; });
  SceneObject* side = Make("Side", {10, 0});
  Add<CapsuleCollider2D>(side, [](CapsuleCollider2D& c) {
    c.size = {3, 1};
    c.direction = CapsuleDirection2D::Horizontal;
  });
  EXPECT_EQ(NamesAt({0, 1.4f}), Lines{"Up"});
  // The end cap is centred at (0, 1) with radius 0.5. This point is about 0.64 from it, so it is
  // outside the capsule though inside its 1 by 3 bounds.
  EXPECT_TRUE(NamesAt({0.45f, 1.45f}).empty()) << "rounded end";
  EXPECT_TRUE(NamesAt({1.4f, 0}).empty());
  EXPECT_EQ(NamesAt({11.4f, 0}), Lines{"Side"});
  EXPECT_TRUE(NamesAt({10, 1.4f}).empty());
}

TEST_F(ShapesTest, BadShapesAreLoggedAndNeverCrash) {
  // Must exist before the bad shapes are made, so that messages logged at any point from then on
  // are caught.
  LogCapture logs;
  SceneObject* flat = Make("Flat");
  Box(flat, {0, 0});
  SceneObject* line = Make("Line", {5, 0});
  Add<PolygonCollider2D>(line, [](PolygonCollider2D& p) { p.points = {{0, 0}, {1, 0}}; });
  SceneObject* bow = Make("Bow", {10, 0});
  Add<PolygonCollider2D>(bow, [](PolygonCollider2D& p) { p.points = {{0, 0}, {2, 2}, {2, 0}, {0, 2}}; });
  SceneObject* zero = Make("Zero", {15, 0});
  zero->SetLocalScale({0, 0, 1});
  Circle(zero, 1);
  SceneObject* lost = Make("Lost", {20, 0});
  lost->layer = 40;
  Box(lost);
  Steps(2);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "/Flat: BoxCollider2D is too small or flat"));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "/Line: PolygonCollider2D needs at least 3 points"));
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "/Bow: PolygonCollider2D outline crosses itself"));
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "/Zero: CircleCollider2D is too small or flat"));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "/Lost: layer 40 is outside 0 to 15"));
  // The crossing outline's hull is the square from (10, 0) to (12, 2), with this point at its
  // centre.
  EXPECT_EQ(NamesAt({11, 1}), Lines{"Bow"}) << "the hull stands in";
  EXPECT_EQ(NamesAt({20, 0}), Lines{"Lost"}) << "on Default";
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// A polygon's points are compared every step; only a real change rebuilds it, and a rebuild wakes
// what rests on it. Points written again as they were, or with a zero's sign flipped (equal
// numbers, other bytes), leave it alone; a moved point rebuilds it.
TEST_F(PhysicsTest, PolygonRebuildsOnlyWhenItsPointsReallyChange) {
  // `rebuilt` is observed indirectly: the crate asleep on the floor should wake exactly when the
  // polygon is rebuilt.
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    bool rebuilt;
  };
  // The point (0, 0) lies in the middle of the flat top, under the crate, so the last case can
  // raise it by just 0.001.
  const std::vector<Vec2> ground = {{-3, -1}, {3, -1}, {3, 0}, {0, 0}, {-3, 0}};
  const Case cases[] = {
      {"written again", ground, false},
      {"a zero's sign flipped", {{-3, -1}, {3, -1}, {3, -0.0f}, {-0.0f, -0.0f}, {-3, 0}}, false},
      {"a point moved", {{-3, -1}, {3, -1}, {3, 0}, {0, 0.001f}, {-3, 0}}, true},
  };
  for (const Case& c : cases) {
    SceneObject* floor = Make(std::string("Floor ") + c.name);
    auto* poly = Add<PolygonCollider2D>(floor, [&](PolygonCollider2D& p) { p.points = ground; });
    SceneObject* crate = Make("Crate", {0, 0.5f});
    Rigidbody2D* rb = Body(crate, RigidbodyType2D::Dynamic, 1);
    Box(crate);
    for (int i = 0; i < 200 && !rb->IsSleeping(); ++i) Steps(1);
    // A crate still awake here would look like a rebuild, so the case can't go on without it
    // asleep.
    ASSERT_TRUE(rb->IsSleeping()) << c.name;
    poly->points = c.points;
    Steps(1);
    EXPECT_EQ(!rb->IsSleeping(), c.rebuilt) << c.name;
    Steps(1);
    // Unchanged points must still leave the crate asleep after a second comparison. A rebuilt case
    // may be awake or asleep by now, so it passes either way.
    EXPECT_TRUE(rb->IsSleeping() || c.rebuilt) << c.name << ": checked again the next step";
    // Each case builds its floor and crate in the same place, so both must go before the next one
    // starts.
    world.Destroy(floor);
    world.Destroy(crate);
    Steps(1);
  }
}

}  // namespace
}  // namespace tc::test
