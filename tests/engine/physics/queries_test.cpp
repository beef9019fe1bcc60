// Circle overlaps and ray casts: masks, triggers, exact shapes, each collider once.
#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(QueriesTest, RayStopsAtTheFirstColliderOnItsLayersAndIgnoresOthers) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "created far to near" : "created near to far");
    struct Spec {
      const char* name;
      float x;
      int layer;
      bool trigger;
    };
    std::vector<Spec> specs{{"Ghost", 2, 2, false}, {"Mist", 3, 1, true}, {"Wall", 4, 1, false}, {"Back", 6, 1, false}};
    if (reversed) std::reverse(specs.begin(), specs.end());
    std::vector<SceneObject*> made;
    for (const Spec& s : specs) {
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

}  // namespace
}  // namespace tc::test
