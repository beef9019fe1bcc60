// Bodies and transforms in step: kinematic following, type switches, forces, mass, attachment.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace tc::test {
namespace {

using Lines = std::vector<std::string>;

// Checks that Box2D bodies and scene transforms agree after a step, whichever side was changed.
// The tests build objects with the fixture's helpers, move a transform or command a Rigidbody2D,
// run Steps, and then read positions, velocities, the contact journal or the names found at a
// point. Moved transforms, rebuilt shapes and new attachments reach Box2D in a step, so a Steps
// call has to stand between such a change and its check. OneWayTest adds layers and stronger
// gravity, and MassTest repeats one impulse after different rebuilds.
class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, KinematicChildFollowsItsMovingParentAndHitsTriggersOnTheWay) {
  SceneObject* grabber = Make("Grabber");
  // Held sits 1 unit ahead of its parent and has no motion of its own, so its world position
  // changes only through the grabber.
  SceneObject* held = Make("Held", {1, 0}, grabber);
  Rigidbody2D* rb = Body(held, RigidbodyType2D::Kinematic);
  Box(held, {0.5f, 0.5f});
  Log(held, "Held");
  // Triggers of every kind of body on the way: a weightless dynamic one, a static zone with no
  // body (Box2D alone never pairs those with a kinematic body), and another kinematic one.
  const RigidbodyType2D kinds[3] = {RigidbodyType2D::Dynamic, RigidbodyType2D::Static, RigidbodyType2D::Kinematic};
  std::vector<SceneObject*> markers;
  for (int i = 0; i < 3; ++i) {
    SceneObject* m = Make("T" + std::to_string(i), {3.0f + 2.0f * static_cast<float>(i), 0});
    // The static marker gets no Rigidbody2D at all, just a collider, which is the pairing the
    // comment above speaks of.
    if (kinds[i] != RigidbodyType2D::Static) Body(m, kinds[i]);
    Circle(m, 0.3f, true);
    Log(m, "T" + std::to_string(i));
    markers.push_back(m);
  }
  for (int frame = 0; frame < 80; ++frame) {
    // The parent is moved before the step, so that step has to carry the body to the new place. A
    // body one step behind would be off by 0.1 and fail the check below.
    grabber->SetPosition({0.1f * static_cast<float>(frame + 1), 0});
    Steps(1);
    Vec2 expected = held->position().xy();
    ASSERT_NEAR(rb->position().x, expected.x, 1e-4f) << "frame " << frame;
    ASSERT_NEAR(rb->position().y, expected.y, 1e-4f) << "frame " << frame;
  }
  // The grabber ends at 80 times 0.1, or 8, and the child adds its local 1.
  EXPECT_NEAR(held->position().x, 9, 1e-4f) << "the transform is the parent's, not pulled back from Box2D";
  Lines j = ContactLog::Journal();
  // The markers stand 2 apart and each overlap is 1.1 long, so one is left before the next is
  // reached, and the order of the events is fixed.
  EXPECT_EQ(Only(j, "Held:enter"), (Lines{"Held:enter:T0", "Held:enter:T1", "Held:enter:T2"}));
  EXPECT_EQ(Only(j, "Held:exit"), (Lines{"Held:exit:T0", "Held:exit:T1", "Held:exit:T2"}));
  // The box reaches 0.25 from its centre and the circle 0.3, so they touch while their centres are
  // less than 0.55 apart on either side. That is 1.1 of travel, or 11 steps: one enter and ten
  // stays.
  for (int i = 0; i < 3; ++i) {
    std::string t = "T" + std::to_string(i);
    EXPECT_EQ(Only(j, t + ":enter"), Lines{t + ":enter:Held"});
    EXPECT_EQ(Only(j, t + ":exit"), Lines{t + ":exit:Held"});
    // 1.1 units of overlap at 0.1 a step, whatever the marker's body: an enter, then stays.
    EXPECT_EQ(Only(j, t + ":stay").size(), 10u) << t;
    EXPECT_NEAR(markers[static_cast<size_t>(i)]->position().x, 3.0f + 2.0f * static_cast<float>(i), 1e-5f)
        << "a trigger is not pushed";
  }
  // Following the parent covers 0.1 in a step of 0.02 seconds, which is 5 units a second inside
  // Box2D. That speed must not show up as the velocity a caller reads.
  EXPECT_EQ(rb->velocity(), (Vec2{0, 0})) << "the sweep velocity is not the body's own";
}

TEST_F(BodiesTest, KinematicTriggerMeetsStaticSolidsAndLeavesWhenItTurnsDynamic) {
  SceneObject* wall = Make("Wall", {2, 0});
  Box(wall, {1, 4});
  Log(wall, "Wall");
  SceneObject* held = Make("Held", {0, 0});
  Rigidbody2D* rb = Body(held, RigidbodyType2D::Kinematic);
  Box(held, {0.5f, 0.5f}, true);
  Log(held, "Held");
  // After 15 steps the box is at x = 1.5 and reaches to 1.75, while the wall begins at 1.5. The
  // loop therefore ends with the two overlapping, after a single enter.
  for (int frame = 0; frame < 15; ++frame) {
    held->SetPosition({0.1f * static_cast<float>(frame + 1), 0});
    Steps(1);
  }
  EXPECT_EQ(Only(ContactLog::Journal(), "Held:enter"), Lines{"Held:enter:Wall"});
  EXPECT_EQ(Only(ContactLog::Journal(), "Wall:enter"), Lines{"Wall:enter:Held"});
  // Drops the entries so far, so the checks below see just what happens after the switch to
  // dynamic.
  ContactLog::Journal().clear();

  // Thrown while inside the wall: Box2D now tracks the pair itself and nothing repeats.
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_EQ(StepJournal(), (Lines{"Wall:stay:Held", "Held:stay:Wall"}));
  EXPECT_EQ(StepJournal(), (Lines{"Wall:stay:Held", "Held:stay:Wall"}));
  // Held is inactive from here on and gets no exit of its own; the wall, still active, must be
  // told. The pair must also be gone from the physics side, or it would be reported again later.
  held->SetActive(false);
  EXPECT_EQ(StepJournal(), Lines{"Wall:exit:Held"});
  EXPECT_EQ(physics().PairCount(), 0u);
}

TEST_F(BodiesTest, KinematicPushesDynamicBodies) {
  SceneObject* pusher = Make("Pusher", {-2, 0});
  Body(pusher, RigidbodyType2D::Kinematic);
  Box(pusher);
  SceneObject* crate = Make("Crate", {0, 0});
  Body(crate);
  Box(crate);
  for (int i = 0; i < 30; ++i) {
    pusher->SetPosition({-2 + 0.1f * static_cast<float>(i + 1), 0});
    Steps(1);
  }
  // The pusher ends at x = 1 with its right face at 1.5. A crate of width 1 pushed ahead of it has
  // its centre near 2, so 1.5 leaves room for a little overlap.
  EXPECT_GT(crate->position().x, 1.5f) << "moved by the kinematic body's sweep";
}

// One-way platforms: a dynamic box meets a platform (a slab on a one-way layer) from above, from
// below and from the side; and a one-way dynamic crate rests on static ground of another layer.
class OneWayTest : public BodiesTest {
 protected:
  void SetUp() override {
    // The base runs first so that the settings written below have the last word.
    BodiesTest::SetUp();
    ProjectSettings& s = ProjectSettings::Current();
    s.layers = {"Default", "Ground", "Platform"};
    s.gravity = {0, -30};
    // The bit is the layer's index in the list above: Platform is number 2. Reordering the list
    // without changing this shift would make another layer one-way.
    s.oneWayLayers = 1u << 2;
  }
  // Without a body the slab is a static collider. The layer is set before the collider is added,
  // so the shape belongs to it from the start.
  SceneObject* Slab(const std::string& name, Vec2 centre, Vec2 size, const char* layer, bool dynamic = false) {
    SceneObject* o = Make(name, centre);
    o->layer = ProjectSettings::Current().LayerIndex(layer);
    if (dynamic) Body(o, RigidbodyType2D::Dynamic, 1);
    Box(o, size);
    return o;
  }
  SceneObject* Falling(Vec2 at, Vec2 velocity, float gravityScale = 1) {
    SceneObject* o = Make("Box", at);
    Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic, gravityScale);
    // Keeps the box upright, so that its resting height is half its side above the surface and not
    // that of a tipped box.
    rb->freezeRotation = true;
    Box(o);
    rb->SetVelocity(velocity);
    return o;
  }
};

TEST_F(OneWayTest, ABoxStandsOnAPlatformFromAboveAndPassesItFromBelowAndTheSide) {
  Slab("Platform", {0, 0}, {6, 0.5f}, "Platform");  // top at 0.25
  SceneObject* above = Falling({0, 3}, {0, 0});
  // Rising at 14 against a gravity of 30 lifts it 14 * 14 / 60, about 3.27, to a peak near y =
  // 1.27. That is above the resting height of 0.75, so it clears the top and can land.
  SceneObject* below = Falling({-1, -2}, {0, 14});  // rises through, lands back on top
  Slab("Far platform", {30, 0}, {6, 0.5f}, "Platform");
  // It has no gravity and so stays level. At 12 units a second the 100 steps, 2 seconds, carry it
  // 24 units, well past the platform, which spans 27 to 33; a blocked box would stop before 27.
  SceneObject* side = Falling({24, 0}, {12, 0}, 0);  // at that platform's height, moving into its side
  Steps(100);
  // The top at 0.25 plus half the box, 0.5.
  EXPECT_NEAR(above->position().y, 0.75f, 0.05f) << "came down onto the top and stays there";
  EXPECT_NEAR(below->position().y, 0.75f, 0.05f) << "rose through it and came down on it";
  EXPECT_GT(side->position().x, 36) << "went in at the side and out at the other";
}

TEST_F(OneWayTest, AOneWayCrateRestsOnStaticGroundOfAnotherLayer) {
  Slab("Floor", {0, -0.5f}, {20, 1}, "Ground");
  // Here the moving body is the one on the one-way layer, the reverse of the test above. The
  // floor's top is at 0, so the crate rests with its centre at 0.5.
  SceneObject* crate = Slab("Crate", {0, 2}, {1, 1}, "Platform", true);
  Steps(100);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
}

TEST_F(BodiesTest, BodySwitchedFromKinematicToDynamicKeepsPositionAndTakesNewVelocity) {
  SceneObject* grabber = Make("Grabber");
  SceneObject* held = Make("Held", {1, 0}, grabber);
  Rigidbody2D* rb = Body(held, RigidbodyType2D::Kinematic);
  Box(held, {0.5f, 0.5f});
  for (int frame = 0; frame < 10; ++frame) {
    // Moves on both axes, so a leftover sweep velocity would show in x as well as in y.
    grabber->SetPosition({0.2f * static_cast<float>(frame + 1), 0.1f * static_cast<float>(frame + 1)});
    Steps(1);
  }
  // Thrown: let go, turn dynamic and give it a velocity.
  held->SetParent(nullptr, true);
  // Taken after the release and before the switch, so the checks below measure the switch alone.
  Vec2 before = held->position().xy();
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_EQ(rb->velocity(), (Vec2{0, 0})) << "no sweep velocity left over from following the grabber";
  EXPECT_NEAR(rb->position().x, before.x, 1e-4f);
  EXPECT_NEAR(rb->position().y, before.y, 1e-4f);
  rb->SetVelocity({3, 1});
  Steps(1);
  // One step of 0.02 seconds at a speed of 3 is 0.06. A start from an outdated place or with the
  // old sweep speed would miss this.
  EXPECT_NEAR(held->position().x, before.x + 3 * Time::kFixedDeltaTime, 1e-4f);
  EXPECT_NEAR(held->position().y, before.y + 1 * Time::kFixedDeltaTime, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-5f);
  Steps(1);
  EXPECT_NEAR(held->position().x, before.x + 6 * Time::kFixedDeltaTime, 1e-4f) << "moves on by itself";
}

TEST_F(BodiesTest, DynamicBodyUnderAParentIsPulledBackThroughIt) {
  SceneObject* parent = Make("Parent", {10, 5});
  // Turned, stretched and mirrored, so the body's world position has to be converted back through
  // the parent. Writing it straight into the local transform would send the child somewhere else.
  parent->SetLocalRotation(90);
  parent->SetLocalScale({-2, 2, 1});
  SceneObject* child = Make("Child", {1, 0}, parent);
  Rigidbody2D* rb = Body(child, RigidbodyType2D::Dynamic);
  Circle(child, 0.25f);
  Vec2 start = child->position().xy();
  rb->SetVelocity({1, 0});
  Steps(10);
  // Ten steps at 1 unit a second make 0.2 along the world's x axis, whatever the parent's axes
  // are.
  EXPECT_NEAR(child->position().x, start.x + 10 * Time::kFixedDeltaTime, 1e-4f);
  EXPECT_NEAR(child->position().y, start.y, 1e-4f);
  EXPECT_NEAR(rb->position().x, child->position().x, 1e-4f);
}

TEST_F(BodiesTest, TeleportedDynamicBodyJumpsThere) {
  SceneObject* o = Make("Crate", {0, 0});
  Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic, 1);
  Box(o);
  Steps(5);
  // Read before the jump, since the step after it changes the velocity through gravity.
  Vec2 v = rb->velocity();
  o->SetPosition({20, 30});
  Steps(1);
  EXPECT_NEAR(o->position().x, 20, 1e-4f);
  // Box2D updates the velocity first and then moves by the new one. After five steps v.y is about
  // -0.981; one more makes it about -1.177, and 0.02 seconds of that lowers the crate from 30 to
  // about 29.976.
  EXPECT_NEAR(o->position().y, 30 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3f) << "velocity kept";
}

TEST_F(BodiesTest, ContinuousForcesAddUpUntilTheNextStepWhichConsumesThem) {
  SceneObject* o = Make("Crate");
  Rigidbody2D* rb = Add<Rigidbody2D>(o, [](Rigidbody2D& b) {
    b.gravityScale = 0;
    b.mass = 2;
  });
  Box(o);
  Steps(1);

  // Several calls in frames without a step between them add up.
  Time::timeScale = 0;
  // With the time scale at 0, RunFrame runs a frame but no physics step, so the forces from
  // different frames have to be kept and summed.
  rb->AddForce({1, 0});
  world.RunFrame(Time::kFixedDeltaTime);
  rb->AddForce({1, 0});
  rb->AddForce({1, 0});
  world.RunFrame(Time::kFixedDeltaTime);
  EXPECT_EQ(rb->velocity(), (Vec2{0, 0})) << "no step yet";
  Time::timeScale = 1;
  Steps(1);
  // Three forces of 1 on a mass of 2, applied for one step: 3 / 2 * 0.02 = 0.03. The next step
  // must leave the value as it is.
  EXPECT_FLOAT_EQ(rb->velocity().x, 3.0f / 2.0f * Time::kFixedDeltaTime);
  Steps(1);
  EXPECT_FLOAT_EQ(rb->velocity().x, 3.0f / 2.0f * Time::kFixedDeltaTime) << "consumed by that step";

  // A frame with two steps applies it to the first only.
  rb->SetVelocity({0, 0});
  rb->AddForce({1, 0});
  // The frame is long enough for two fixed steps. A force applied in both would give 0.02 where
  // 0.01 is expected.
  world.RunFrame(2 * Time::kFixedDeltaTime);
  EXPECT_FLOAT_EQ(rb->velocity().x, 1.0f / 2.0f * Time::kFixedDeltaTime);

  // Torque likewise, and impulses at once.
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  // An impulse changes the velocity without waiting for a step: 4 divided by the mass of 2 adds 2
  // to what was there.
  EXPECT_FLOAT_EQ(rb->velocity().x, 1.0f / 2.0f * Time::kFixedDeltaTime + 2.0f);
}

TEST_F(BodiesTest, ForcesAndVelocityGivenBeforeTheBodyExistsAreKept) {
  SceneObject* o = Make("Shot");
  Rigidbody2D* rb = Add<Rigidbody2D>(o, [](Rigidbody2D& b) {
    b.gravityScale = 0;
    b.mass = 0.5f;
  });
  Box(o, {0.2f, 0.2f});
  // Spawned and launched in the same frame, before any step built its body.
  rb->SetVelocity({1, 0});
  rb->AddForce({1, 0}, ForceMode2D::Impulse);
  // Shows that both commands were given while there was no Box2D body, so the component itself has
  // to hold them until the first step.
  EXPECT_FALSE(rb->HasBody());
  Steps(1);
  // The velocity of 1 and the impulse of 1 on half a unit of mass add up to 3; neither may replace
  // the other.
  EXPECT_FLOAT_EQ(rb->velocity().x, 1 + 1 / 0.5f);
}

TEST_F(BodiesTest, CommandsWakeASleepingBody) {
  SceneObject* o = Make("Crate");
  Rigidbody2D* rb = Body(o);
  Box(o);
  // 60 steps are 1.2 seconds at rest, and Box2D by default lets a body sleep after half a second.
  Steps(60);
  ASSERT_TRUE(rb->IsSleeping());
  // Box2D does not move a sleeping body, so the force has no effect unless it also wakes it.
  rb->AddForce({10, 0});
  Steps(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(rb->velocity().x, 0);
}

struct RebuildCase {
  const char* name;
  // Gets the object, its body and its box after a first step has built them, and makes one change
  // that may force the shapes or the body to be rebuilt.
  std::function<void(SceneObject&, Rigidbody2D&, BoxCollider2D&)> change;
};
// GoogleTest finds this by its name and argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }


class MassTest : public BodiesTest, public ::testing::WithParamInterface<RebuildCase> {};

// Box2D works out a body's mass from its shapes when these change, which would replace the 5 set
// here. The same impulse before and after the change must give 10 / 5 = 2; another result means
// the mass was lost in the rebuild.
TEST_P(MassTest, MassIsAppliedAgainAfterAFixtureRebuild) {
  SceneObject* o = Make("Crate");
  Rigidbody2D* rb = Add<Rigidbody2D>(o, [](Rigidbody2D& b) {
    b.gravityScale = 0;
    b.mass = 5;
  });
  BoxCollider2D* box = Box(o, {2, 2});
  Steps(1);
  rb->AddForce({10, 0}, ForceMode2D::Impulse);
  ASSERT_FLOAT_EQ(rb->velocity().x, 2);

  GetParam().change(*o, *rb, *box);
  // The change takes effect in a step. The velocity is cleared after it, so the second impulse
  // starts from zero like the first.
  Steps(1);
  rb->SetVelocity({0, 0});
  rb->AddForce({10, 0}, ForceMode2D::Impulse);
  EXPECT_FLOAT_EQ(rb->velocity().x, 2) << "5 kg whatever the shapes";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, MassTest,
    ::testing::Values(
        RebuildCase{"Size", [](SceneObject&, Rigidbody2D&, BoxCollider2D& b) { b.size = {4, 1}; }},
        RebuildCase{"Scale", [](SceneObject& o, Rigidbody2D&, BoxCollider2D&) { o.SetLocalScale({3, 3, 1}); }},
        RebuildCase{"Trigger", [](SceneObject&, Rigidbody2D&, BoxCollider2D& b) { b.SetTrigger(true); }},
        RebuildCase{"Reenabled",
                    [](SceneObject&, Rigidbody2D&, BoxCollider2D& b) {
                      b.SetEnabled(false);
                      b.SetEnabled(true);
                    }},
        RebuildCase{"SecondCollider",
                    [](SceneObject& o, Rigidbody2D&, BoxCollider2D&) {
                      o.world().BeginBatch();
                      o.AddComponent<CircleCollider2D>()->offset = {3, 0};
                      o.world().EndBatch();
                    }},
        RebuildCase{"ChildCollider",
                    [](SceneObject& o, Rigidbody2D&, BoxCollider2D&) {
                      SceneObject* c = o.world().CreateObject("Arm", &o);
                      c->SetLocalPosition({2, 0});
                      c->AddComponent<BoxCollider2D>();
                    }},
        RebuildCase{"TypeRoundTrip",
                    [](SceneObject&, Rigidbody2D& rb, BoxCollider2D&) {
                      rb.SetBodyType(RigidbodyType2D::Kinematic);
                      rb.SetBodyType(RigidbodyType2D::Dynamic);
                    }},
        RebuildCase{"FreezeRotation", [](SceneObject&, Rigidbody2D& rb, BoxCollider2D&) { rb.freezeRotation = true; }},
        RebuildCase{"ColliderRemoved",
                    [](SceneObject& o, Rigidbody2D&, BoxCollider2D& b) {
                      o.world().BeginBatch();
                      o.AddComponent<CircleCollider2D>();
                      o.world().EndBatch();
                      // The circle is added first, so the body still has a shape when the box
                      // goes.
                      o.world().Destroy(&b);
                    }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BodiesTest, MassFieldChangesApplyBeforeTheNextStep) {
  SceneObject* o = Make("Crate");
  Rigidbody2D* rb = Body(o);
  Box(o);
  Steps(1);
  // A plain field with no setter to announce the change, so the step has to notice it. 8 / 4 then
  // gives 2.
  rb->mass = 4;
  Steps(1);
  rb->AddForce({8, 0}, ForceMode2D::Impulse);
  EXPECT_FLOAT_EQ(rb->velocity().x, 2);
}

TEST_F(BodiesTest, ColliderBelongsToTheNearestBodyAboveOrIsStatic) {
  SceneObject* unit = Make("Unit", {0, 5});
  Rigidbody2D* unitBody = Body(unit, RigidbodyType2D::Dynamic, 1);
  SceneObject* arm = Make("Arm", {1, 0}, unit);
  SceneObject* hand = Make("Hand", {1, 0}, arm);
  // The collider sits two levels below the body, with no body on Arm in between, so the search has
  // to go up past the direct parent.
  BoxCollider2D* handBox = Box(hand, {0.2f, 0.2f});
  SceneObject* rock = Make("Rock", {10, 5});
  BoxCollider2D* rockBox = Box(rock);
  Steps(10);
  EXPECT_EQ(handBox->attachedRigidbody(), unitBody);
  EXPECT_EQ(rockBox->attachedRigidbody(), nullptr);
  // Ten steps of gravity lower it by 9.81 * 0.02 * 0.02 * 55, about 0.22, from 5 to about 4.78.
  EXPECT_LT(hand->position().y, 4.9f) << "falls with its body";
  EXPECT_EQ(rock->position().y, 5) << "a collider without a body stays put";
  EXPECT_NEAR(hand->position().x, 2, 1e-4f);

  // A body added later takes the collider; removing it leaves the collider static again.
  Rigidbody2D* rockBody = Body(rock, RigidbodyType2D::Dynamic, 1);
  Steps(10);
  EXPECT_EQ(rockBox->attachedRigidbody(), rockBody);
  float y = rock->position().y;
  EXPECT_LT(y, 4.9f);
  world.Destroy(rockBody);
  Steps(1);
  Steps(10);
  EXPECT_EQ(rockBox->attachedRigidbody(), nullptr);
  // The rock was falling at almost 2 units a second. If it had gone on falling, the eleven steps
  // since would have taken it down by about 0.7, far outside this margin.
  EXPECT_NEAR(rock->position().y, y, 0.1f);
  EXPECT_EQ(NamesAt(rock->position().xy()), Lines{"Rock"}) << "still a collider where the object is";
}

// A collider belongs to the nearest body at or above it: each step adds or removes a body
// somewhere on the chain, and the collider follows at the next step.
TEST_F(BodiesTest, AColliderFollowsTheNearestBodyAsBodiesComeAndGoAboveIt) {
  SceneObject* root = Make("Root", {0, 5});
  SceneObject* middle = Make("Middle", {0, 0}, root);
  SceneObject* leaf = Make("Leaf", {0, 0}, middle);
  BoxCollider2D* box = Box(leaf, {0.2f, 0.2f});
  Rigidbody2D* rootBody = nullptr;
  Rigidbody2D* middleBody = nullptr;
  struct Step {
    const char* change;
    std::function<void()> apply;
    // A function and not a value, because the body it returns does not exist until apply has run.
    // Both lambdas share the two pointers above by reference.
    std::function<Rigidbody2D*()> expected;
  };
  // The rows build on one another, so their order matters: a body can be destroyed only after an
  // earlier row has made it, and the pointers of destroyed bodies are not read again.
  const std::vector<Step> steps = {
      {"no body", [] {}, [] { return nullptr; }},
      {"a body on the root", [&] { rootBody = Body(root, RigidbodyType2D::Kinematic); }, [&] { return rootBody; }},
      {"a nearer body in between", [&] { middleBody = Body(middle, RigidbodyType2D::Kinematic); }, [&] { return middleBody; }},
      {"the nearer body marked, then freed", [&] { world.Destroy(middleBody); }, [&] { return rootBody; }},
      {"the root's body freed", [&] { world.Destroy(rootBody); }, [] { return nullptr; }},
  };
  for (const Step& st : steps) {
    st.apply();
    Steps(2);
    EXPECT_EQ(box->attachedRigidbody(), st.expected()) << st.change;
  }
}

TEST_F(BodiesTest, ReparentedColliderMovesToItsNewBody) {
  SceneObject* a = Make("A", {0, 0});
  Body(a);
  SceneObject* b = Make("B", {10, 0});
  Rigidbody2D* bBody = Body(b);
  SceneObject* part = Make("Part", {1, 0}, a);
  BoxCollider2D* box = Box(part, {0.5f, 0.5f});
  Steps(1);
  // With false the part keeps its local offset of 1, so it jumps with its new parent from x = 1 to
  // x = 11. The old place must then be empty, or the shape on A's body was left behind.
  part->SetParent(b, false);
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), bBody);
  EXPECT_EQ(NamesAt({11, 0}), Lines{"Part"});
  EXPECT_TRUE(NamesAt({1, 0}).empty());
}

TEST_F(BodiesTest, StaticColliderMovedByItsTransformMovesInBox2D) {
  SceneObject* wall = Make("Wall", {0, 0});
  Box(wall);
  // Builds the collider at the old place first. Without this step the wall would simply be created
  // at its new position, and no move would be tested.
  Steps(1);
  wall->SetPosition({5, 0});
  Steps(1);
  EXPECT_EQ(NamesAt({5, 0}), Lines{"Wall"});
  EXPECT_TRUE(NamesAt({0, 0}).empty());
}

TEST_F(BodiesTest, BadNumbersAreRefusedWithAWarning) {
  LogCapture logs;
  SceneObject* o = Make("Crate");
  // The mass is set before the first step, so the refusal has to come when the body is built and
  // not from a call.
  Rigidbody2D* rb = Add<Rigidbody2D>(o, [](Rigidbody2D& b) { b.mass = -1; });
  Box(o);
  Steps(1);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "mass must be above 0"));
  rb->SetVelocity({NAN, 0});
  rb->AddForce({0, INFINITY});
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "not a number"));
  Steps(1);
  // Once a non-finite number gets into Box2D, it spreads to the position with the next step and
  // stays there, so a finite position shows that neither command got through.
  EXPECT_TRUE(std::isfinite(o->position().x) && std::isfinite(o->position().y));
}

}  // namespace
}  // namespace tc::test
