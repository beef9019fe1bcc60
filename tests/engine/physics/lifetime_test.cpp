// Destroying and disabling from inside contact callbacks, and determinism of whole runs.
#include <gtest/gtest.h>

#include <box2d/b2_world.h>

#include <cstring>

#include "physics_fixture.h"

namespace tc::test {
namespace {

using Lines = std::vector<std::string>;

// Tests hang a hook on one log, which destroys or disables something in mid-callback, then compare
// the journal frame by frame to see who still heard what.
class LifetimeTest : public PhysicsTest {
 protected:
  // A zone at the origin and a visitor inside it, both logging.
  void ZoneAndVisitor() {
    zone = Make("Zone");
    Box(zone, {4, 4}, true);
    zoneLog = Log(zone, "Zone");
    // The visitor's box spans x 0 to 1 inside the zone's -2 to 2, and Body's default gravity scale
    // of 0 keeps it there, so enter comes on the first step and stay on later ones.
    visitor = Make("Visitor", {0.5f, 0});
    Body(visitor);
    Box(visitor);
    visitorLog = Log(visitor, "Visitor");
  }
  SceneObject* zone = nullptr;
  SceneObject* visitor = nullptr;
  ContactLog* zoneLog = nullptr;
  ContactLog* visitorLog = nullptr;
};

TEST_F(LifetimeTest, DestroyingTheOtherSideInsideEnterDefersSafely) {
  ZoneAndVisitor();
  // ContactLog writes its line before it runs the hook, so the zone's enter is recorded although
  // the hook then dooms the visitor.
  zoneLog->hook = [&](const std::string& kind, Collider2D& other) {
    if (kind == "enter") world.Destroy(&other.object());
  };
  EXPECT_EQ(StepJournal(), Lines{"Zone:enter:Visitor"}) << "the doomed side hears nothing more";
  EXPECT_EQ(world.FindRoot("Visitor"), nullptr) << "gone at the end of the frame";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StepJournal(), Lines{}) << "no exit for a destroyed collider";
  EXPECT_EQ(physics().PairCount(), 0u);
}

TEST_F(LifetimeTest, DestroyingItselfInsideEnterDefersSafely) {
  ZoneAndVisitor();
  visitorLog->hook = [&](const std::string& kind, Collider2D&) {
    if (kind == "enter") world.Destroy(visitor);
  };
  // Both lines appear because the zone's side is told first and the visitor's line is already
  // written when its hook runs.
  EXPECT_EQ(StepJournal(), (Lines{"Zone:enter:Visitor", "Visitor:enter:Zone"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StepJournal(), Lines{});
  EXPECT_EQ(physics().PairCount(), 0u);
}

TEST_F(LifetimeTest, DestroyingABodyWithChildCollidersInsideCollisionDefersSafely) {
  SceneObject* ground = Make("Ground", {0, -1});
  Box(ground, {20, 1});
  ContactLog* groundLog = Log(ground, "Ground");
  // The body sits on Unit while the touching collider sits on its child Feet, so the hook has to
  // go through attachedRigidbody to destroy the whole unit. Feet's bottom starts at y 0 and the
  // ground's top is at -0.5, so the unit falls before it collides.
  SceneObject* unit = Make("Unit", {0, 0.5f});
  Body(unit, RigidbodyType2D::Dynamic, 1);
  SceneObject* feet = Make("Feet", {0, -0.25f}, unit);
  Box(feet, {0.5f, 0.5f});
  Log(feet, "Feet");
  SceneObject* head = Make("Head", {0, 0.5f}, unit);
  Circle(head, 0.25f, true);
  groundLog->hook = [&](const std::string& kind, Collider2D& other) {
    if (kind == "collide") world.Destroy(other.attachedRigidbody() ? &other.attachedRigidbody()->object() : nullptr);
  };
  Steps(40);
  // Steps does not clear the journal, so this covers all 40 frames: one collision, and no line
  // from Feet's own log.
  EXPECT_EQ(ContactLog::Journal(), Lines{"Ground:collide:Feet"});
  EXPECT_EQ(world.FindRoot("Unit"), nullptr);
  EXPECT_EQ(physics().PairCount(), 0u);
}

TEST_F(LifetimeTest, TheDestroyedOneIsSkippedAndTheRestGoOn) {
  SceneObject* zoneA = Make("Zone");
  Box(zoneA, {4, 4}, true);
  ContactLog* log = Log(zoneA, "Zone");
  SceneObject* first = Make("First", {-0.5f, 0});
  Body(first);
  Box(first, {0.5f, 0.5f});
  SceneObject* second = Make("Second", {0.5f, 0});
  Body(second);
  Box(second, {0.5f, 0.5f});
  log->hook = [&](const std::string& kind, Collider2D& other) {
    if (kind == "enter" && other.object().name == "First") world.Destroy(&other.object());
  };
  // First and Second stand 0.5 apart and have no logs, so every line is the zone's. Losing First
  // in the middle of delivery must not cost Second its enter, nor its stay in the next frame.
  EXPECT_EQ(StepJournal(), (Lines{"Zone:enter:First", "Zone:enter:Second"}));
  EXPECT_EQ(StepJournal(), Lines{"Zone:stay:Second"});
}

TEST_F(LifetimeTest, TheZoneDestroyingItselfInsideStayEndsEverything) {
  ZoneAndVisitor();
  zoneLog->hook = [&](const std::string& kind, Collider2D&) {
    if (kind == "stay") world.Destroy(zone);
  };
  EXPECT_EQ(StepJournal(), (Lines{"Zone:enter:Visitor", "Visitor:enter:Zone"}));
  // The visitor has a log too, but hears neither this stay nor a later exit once the zone is
  // doomed.
  EXPECT_EQ(StepJournal(), Lines{"Zone:stay:Visitor"});
  EXPECT_EQ(StepJournal(), Lines{});
  EXPECT_EQ(world.FindRoot("Zone"), nullptr);
}

TEST_F(LifetimeTest, DisabledInsideACallbackHearsNoMoreEntriesButLeavesCleanly) {
  ZoneAndVisitor();
  BoxCollider2D* box = visitor->GetComponent<BoxCollider2D>();
  zoneLog->hook = [&](const std::string& kind, Collider2D&) {
    if (kind == "enter") box->SetEnabled(false);
  };
  EXPECT_EQ(StepJournal(), Lines{"Zone:enter:Visitor"}) << "disabled before its own side heard it";
  // Unlike destroying, disabling still gives the zone its exit one frame later. The visitor never
  // heard an enter, so it gets no exit either.
  EXPECT_EQ(StepJournal(), Lines{"Zone:exit:Visitor"});
  EXPECT_EQ(StepJournal(), Lines{});
}

TEST_F(LifetimeTest, ClearingAWholeSceneWithContactsIsSafe) {
  ZoneAndVisitor();
  SceneObject* ground = Make("Ground", {0, -3});
  Box(ground, {20, 1});
  for (int i = 0; i < 10; ++i) {
    SceneObject* o = Make("Box" + std::to_string(i), {static_cast<float>(i) - 5, 2});
    Body(o, RigidbodyType2D::Dynamic, 1);
    Box(o, {0.8f, 0.8f});
  }
  Steps(60);
  // A copy of the list, so the loop does not depend on what destroying does to the world's own
  // roots.
  std::vector<SceneObject*> roots = world.roots();
  for (SceneObject* r : roots) world.Destroy(r);
  Steps(3);
  // The three counts check separate records: scene objects, contact pairs and the Box2D bodies
  // behind them.
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(physics().PairCount(), 0u);
  EXPECT_EQ(physics().box2d().GetBodyCount(), 0);
}

// ---- determinism ----

// Builds a pile with triggers in `w`, runs four seconds, reads every body, then clears the world.
std::vector<float> Simulate(World& w) {
  Builder h{w};
  SceneObject* ground = h.Make("Ground", {0, -1});
  h.Add<BoxCollider2D>(ground, [](BoxCollider2D& b) { b.size = {60, 1}; });
  SceneObject* zone = h.Make("Zone", {0, 2});
  h.Add<BoxCollider2D>(zone, [](BoxCollider2D& b) {
    b.size = {6, 2};
    b.isTrigger = true;
  });
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 120; ++i) {
    // Twelve columns by ten rows, using integer division: i = 50 lands at x -4, y 5, turned by 350
    // % 40 = 30 degrees.
    SceneObject* o = h.Make("B" + std::to_string(i), {static_cast<float>(i % 12) - 6.0f, 1.0f + static_cast<float>(i / 12)});
    o->SetLocalRotation(static_cast<float>(i * 7 % 40));
    bodies.push_back(h.Add<Rigidbody2D>(o, {}));
    switch (i % 3) {
      case 0: h.Add<BoxCollider2D>(o, [](BoxCollider2D& b) { b.size = {0.7f, 0.5f}; }); break;
      case 1: h.Add<CircleCollider2D>(o, [](CircleCollider2D& c) { c.radius = 0.35f; }); break;
      default: h.Add<CapsuleCollider2D>(o, [](CapsuleCollider2D& c) { c.size = {0.4f, 0.8f}; }); break;
    }
    // Every fourth body also carries a trigger wider than its solid shape, so trigger contacts run
    // all through the pile.
    if (i % 4 == 0) h.Add<CircleCollider2D>(o, [](CircleCollider2D& c) {
      c.radius = 0.6f;
      c.isTrigger = true;
    });
  }
  for (int frame = 0; frame < 240; ++frame) {
    // A shove in mid-run, applied before the frame is stepped, so both runs get it at the same
    // point.
    if (frame == 30) bodies[5]->AddForce({50, 200}, ForceMode2D::Impulse);
    w.RunFrame(Time::kHeadlessFrameTime);
  }
  // Four floats per body, 480 in all, read while the bodies still exist. ExpectSame relies on this
  // order to find the heights.
  std::vector<float> out;
  for (Rigidbody2D* rb : bodies) {
    out.push_back(rb->position().x);
    out.push_back(rb->position().y);
    out.push_back(rb->rotation());
    out.push_back(rb->velocity().x);
  }
  std::vector<SceneObject*> roots = w.roots();
  for (SceneObject* r : roots) w.Destroy(r);
  // Completes the destruction now instead of in another frame, so a second Simulate on the same
  // world starts empty.
  w.FlushDestroyed();
  return out;
}

void ExpectSame(const std::vector<float>& a, const std::vector<float>& b) {
  // Must stop here on a mismatch, since memcmp reads a's length from both buffers.
  ASSERT_EQ(a.size(), b.size());
  // Compares bits, not values: even 0.0 against -0.0 counts as a difference.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  float spread = 0;
  // Starts at 1 and steps by 4 to pick out each body's y; the largest magnitude guards against two
  // runs that agree only because everything is zero.
  for (size_t i = 1; i < a.size(); i += 4) spread = std::max(spread, std::fabs(a[i]));
  EXPECT_GT(spread, 0.5f) << "the pile did something";
}

TEST(Determinism, TwoFreshWorldsStepToBitIdenticalPositions) {
  std::vector<float> a, b;
  {
    // Time is shared by all worlds, so it is reset before each run, and the scope ends the first
    // world before the second is built.
    Time::Reset();
    World w;
    a = Simulate(w);
  }
  {
    Time::Reset();
    World w;
    b = Simulate(w);
  }
  ExpectSame(a, b);
}

TEST(Determinism, AWorldClearedAndFilledAgainStepsLikeAFreshOne) {
  Time::Reset();
  World w;
  std::vector<float> a = Simulate(w);
  // Time is not reset between these runs, so neither the clock's progress nor anything left in the
  // cleared world may affect the result.
  std::vector<float> b = Simulate(w);
  ExpectSame(a, b);
}

}  // namespace
}  // namespace tc::test
