// Movement and ground checking on real physics: walking caps, braking, jumps and their
// cooldown and refill, stamina, drop-through and its cooldown, the speed clamp, stepping up.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/project_settings.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/units/continuous_movement.h"
#include "game/units/ground_checker.h"
#include "game/units/movement.h"
#include "unit_fixture.h"

namespace tc::test {
namespace {

class MovementTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    saved_ = ProjectSettings::Current();
    ProjectSettings& s = ProjectSettings::Current();
    s.layers = {"Default", "Ground", "Platform", "Fighter"};
    s.gravity = {0, -30};
  }
  void TearDown() override { ProjectSettings::Current() = saved_; }

  /// A static slab whose top is at `top`, from x = -50 to 50.
  void MakeFloor(const std::string& name, float top, const std::string& layer = "Ground", float halfWidth = 50) {
    SceneObject* o = world.CreateObject(name);
    o->layer = ProjectSettings::Current().LayerIndex(layer);
    o->SetPosition({0, top - 0.5f, 0});
    o->AddComponent<BoxCollider2D>()->size = {2 * halfWidth, 1};
  }

  struct Walker {
    UnitBase* unit;
    Rigidbody2D* body;
    BoxCollider2D* feet;
    GroundChecker* ground;
    Movement* move;
  };
  /// A 1 x 1 unit standing with its feet at `y`, facing right, with a ground checker at its feet.
  Walker MakeWalker(float x, float y) {
    UnitBase* u = MakeUnit("Walker", 100, 0, x);
    SceneObject& o = u->object();
    o.layer = ProjectSettings::Current().LayerIndex("Fighter");
    o.SetPosition({x, y + 0.5f, 0});
    u->isFacingRight = true;
    auto* body = o.AddComponent<Rigidbody2D>();
    body->freezeRotation = true;
    auto* box = o.AddComponent<BoxCollider2D>();
    box->friction = 0;
    SceneObject* feetObj = world.CreateObject("Feet", &o);
    feetObj->SetLocalPosition({0, -0.5f, 0});
    auto* checker = feetObj->AddComponent<GroundChecker>();
    checker->groundLayers = {"Ground", "Platform"};
    checker->platformLayer = "Platform";
    auto* m = o.AddComponent<Movement>();
    m->user = u;
    m->grndChk = checker;
    m->groundCollider = box;
    return {u, body, box, checker, m};
  }
  void Float(Walker& w) {
    w.body->gravityScale = 0;
    w.ground->groundLayers.clear();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  ProjectSettings saved_;
};

TEST_F(MovementTest, WalkingIsCappedForwardAndBackward) {
  Walker w = MakeWalker(0, 0);
  Float(w);
  w.move->moveDir = {1, 0};
  w.move->moveSpd = 600;  // 10 newtons per frame at 60 frames per second
  w.move->maxSpd = 10;
  w.move->fwdSpdAmp = 1;
  w.move->backSpdAmp = 0.5f;
  for (int i = 0; i < 180; ++i) {
    w.move->Reverse();
    Frames(1);
  }
  // Facing right, Reverse pushes against moveDir and stops adding once past 5.
  EXPECT_LT(w.body->velocity().x, -4.9f);
  EXPECT_GT(w.body->velocity().x, -5.5f);
  w.unit->Flip(false);
  w.body->SetVelocity({0, 0});
  for (int i = 0; i < 180; ++i) {
    w.move->Reverse();  // facing left, Reverse pushes along moveDir at the forward cap
    Frames(1);
  }
  EXPECT_GT(w.body->velocity().x, 9.9f);
  EXPECT_LT(w.body->velocity().x, 10.5f);
}

TEST_F(MovementTest, BrakingStartsAfterTheLastCommandAndACommandRestartsTheDelay) {
  Walker w = MakeWalker(0, 0);
  Float(w);
  w.move->autoStop = true;
  w.move->stopTime = 0.5f;
  w.move->stoppingPower = 60;
  Frames(2);
  w.body->SetVelocity({8, 0});
  w.move->Forward();  // no walking force (moveSpd 0): only the delay matters
  Seconds(0.4);
  w.move->Forward();
  Seconds(0.4);
  EXPECT_NEAR(w.body->velocity().x, 8, 1e-3f);
  Seconds(0.5);
  EXPECT_LT(w.body->velocity().x, 6);
  EXPECT_GT(w.body->velocity().x, 0);
}

TEST_F(MovementTest, JumpsWaitForTheCooldownAndRefillOnlyOnTheGround) {
  MakeFloor("Floor", 0);
  Walker w = MakeWalker(0, 0);
  w.move->jumpDir = {0, 1};
  w.move->jumpPwr = 24;  // two seconds in the air under 30 units per second squared
  w.move->jumpMaxCount = 2;
  w.move->jumpCd = 1;
  int jumps = 0;
  w.move->OnJump.Add([&] { ++jumps; });

  Seconds(0.5);
  ASSERT_TRUE(w.ground->onGround);
  w.move->Jump();  // no jump during the first jumpCd seconds of the unit's life
  EXPECT_EQ(jumps, 0);
  Seconds(0.6);
  w.move->Jump();
  EXPECT_EQ(jumps, 1);
  Seconds(0.5);
  ASSERT_FALSE(w.ground->onGround);
  w.move->Jump();  // cooldown not over
  EXPECT_EQ(jumps, 1);
  Seconds(0.52);
  w.move->Jump();  // airborne, cooldown over, one jump left
  EXPECT_EQ(jumps, 2);
  Seconds(1.1);
  ASSERT_FALSE(w.ground->onGround);
  w.move->Jump();  // none left until landing
  EXPECT_EQ(jumps, 2);
  const double landed = [&] {
    double t = 0;
    while (!w.ground->onGround && t < 10) {
      Frames(1);
      t += 1.0 / 60;
    }
    return t;
  }();
  ASSERT_LT(landed, 10);
  Seconds(0.1);
  w.move->Jump();
  EXPECT_EQ(jumps, 3);
}

TEST_F(MovementTest, AJumpThatStaminaCannotPayIsRefusedAndSpendsNothing) {
  MakeFloor("Floor", 0);
  Walker w = MakeWalker(0, 0);
  auto* stamina = w.unit->object().AddComponent<UnitEnergy>();
  stamina->amount = 9;
  stamina->maxAmount = 100;
  w.move->stamina = stamina;
  w.move->jumpCost = 10;
  w.move->jumpDir = {0, 1};
  w.move->jumpPwr = 10;
  w.move->jumpMaxCount = 1;
  Seconds(1.2);
  w.move->Jump();
  EXPECT_FLOAT_EQ(stamina->amount, 9);
  Frames(2);
  EXPECT_NEAR(w.body->velocity().y, 0, 0.1f);
  stamina->amount = 10;
  w.move->Jump();
  EXPECT_FLOAT_EQ(stamina->amount, 0);
  Frames(2);
  EXPECT_GT(w.body->velocity().y, 5);
}

TEST_F(MovementTest, ZeroVerticalOnJumpCancelsAFall) {
  MakeFloor("Floor", 0);
  Walker w = MakeWalker(0, 0);
  w.move->jumpDir = {0, 1};
  w.move->jumpPwr = 3;
  w.move->jumpMaxCount = 1;
  w.move->zeroVerticalOnJump = true;
  w.move->jumpCd = 0;
  Frames(2);
  w.body->SetVelocity({0, -20});
  w.move->Jump();
  EXPECT_NEAR(w.body->velocity().y, 3, 1e-3f);
}

TEST_F(MovementTest, DroppingThroughAPlatformFallsToTheFloorBelow) {
  MakeFloor("Floor", 0);
  MakeFloor("Ledge", 3, "Platform", 3);
  Walker w = MakeWalker(0, 3);
  w.move->phaseTime = 0.4f;
  w.move->phaseForce = {0, -2};
  Seconds(1.1);
  ASSERT_TRUE(w.ground->onPlatform);
  w.move->GroundPhase();
  EXPECT_TRUE(w.feet->isTrigger);
  Seconds(0.3);
  EXPECT_TRUE(w.feet->isTrigger);
  Seconds(0.2);
  EXPECT_FALSE(w.feet->isTrigger);
  Seconds(1);
  EXPECT_NEAR(w.unit->object().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(w.ground->onGround);
  EXPECT_FALSE(w.ground->onPlatform);
}

TEST_F(MovementTest, AFailedDropThroughStillWaitsOutTheCooldown) {
  MakeFloor("Floor", 0);
  Walker w = MakeWalker(0, 0);
  w.move->phaseTime = 0.2f;
  Seconds(1.1);
  w.move->GroundPhase();  // solid ground: nothing happens, but the cooldown restarts
  EXPECT_FALSE(w.feet->isTrigger);
  w.ground->onPlatform = true;  // sticks while on the ground, as after walking off a platform
  Seconds(0.5);
  w.move->GroundPhase();
  EXPECT_FALSE(w.feet->isTrigger);
  Seconds(0.55);
  w.move->GroundPhase();
  EXPECT_TRUE(w.feet->isTrigger);
}

TEST_F(MovementTest, TheGroundCheckerAnnouncesLandingAndTakeOff) {
  MakeFloor("Floor", 0);
  Walker w = MakeWalker(0, 2);
  std::vector<std::string> heard;
  w.ground->OnGrounded.Add([&] { heard.push_back("Grounded"); });
  w.ground->OnLaunched.Add([&] { heard.push_back("Launched"); });
  Seconds(1);
  EXPECT_TRUE(w.ground->onGround);
  EXPECT_FALSE(w.ground->onPlatform);
  EXPECT_EQ(w.ground->touchedCollider()->object().name, "Floor");
  w.body->SetVelocity({0, 10});
  Seconds(0.2);
  EXPECT_FALSE(w.ground->onGround);
  Seconds(1.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"Grounded", "Launched", "Grounded"}));
}

struct ClampCase {
  const char* name;
  float vx, expected;
};

class SpeedClamp : public MovementTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SpeedClamp, PullsOnlyRightwardSpeedBack) {
  const ClampCase& c = GetParam();
  Walker w = MakeWalker(0, 0);
  Float(w);
  w.move->maxSpd = 10;
  w.move->maxSpeedClamp = true;
  Frames(3);  // a frame with no physics step comes next
  w.body->SetVelocity({c.vx, 1});
  Frames(1);
  EXPECT_NEAR(w.body->velocity().x, c.expected, 1e-4f) << c.name;
  EXPECT_NEAR(w.body->velocity().y, 1, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedClamp,
                         ::testing::Values(ClampCase{"RightAboveTheLimitLosesFifteenTimesTheExcess", 12, 11.5f},
                                           ClampCase{"RightBelowTheLimitKeepsItsSpeed", 9, 9},
                                           ClampCase{"LeftIsNeverClamped", -12, -12}),
                         [](const ::testing::TestParamInfo<ClampCase>& p) { return std::string(p.param.name); });

// A walker holding forward into a ledge, with or without a step height and head room.
struct StepCase {
  const char* name;
  float stepHeight;
  float ledge;        // world units: the ledge's top over the floor
  float ceiling;      // world units over the walker's head, above where it meets the ledge; 0: none
  bool endsOnLedge;
};

class StepUp : public MovementTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepUp, AWalkerClimbsOnlyALowLedgeWithHeadRoom) {
  const StepCase& c = GetParam();
  MakeFloor("Floor", 0);
  SceneObject* ledge = world.CreateObject("Ledge");
  ledge->layer = ProjectSettings::Current().LayerIndex("Ground");
  ledge->SetPosition({6, c.ledge - 2, 0});
  ledge->AddComponent<BoxCollider2D>()->size = {9, 4};  // x 1.5 to 10.5
  if (c.ceiling > 0) {
    SceneObject* roof = world.CreateObject("Roof");
    roof->layer = ProjectSettings::Current().LayerIndex("Ground");
    roof->SetPosition({-1.5f, 1 + c.ceiling + 0.5f, 0});
    roof->AddComponent<BoxCollider2D>()->size = {6, 1};  // x -4.5 to 1.5, over the walk up to the face
  }
  Walker w = MakeWalker(0, 0);
  w.move->moveDir = {1, 0};
  w.move->moveSpd = 600;
  w.move->maxSpd = 5;
  w.move->fwdSpdAmp = 1;
  w.move->stepHeight = c.stepHeight;
  Seconds(0.2);
  for (int i = 0; i < 120; ++i) {
    w.move->Forward();
    Frames(1);
  }
  const Vec3 at = w.unit->object().position();
  if (c.endsOnLedge) {
    EXPECT_NEAR(at.y - 0.5f, c.ledge, 0.06f) << "the feet stand on the ledge";
    EXPECT_GT(at.x, 3) << "and walk on along it";
  } else {
    EXPECT_NEAR(at.y - 0.5f, 0, 0.06f) << "the feet stay on the floor";
    EXPECT_LT(at.x, 1.05f) << "stopped at the ledge's face";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StepUp,
                         ::testing::Values(StepCase{"CurbUnderTheStepHeight", 0.5f, 0.3f, 0, true},
                                           StepCase{"LedgeAtTheStepHeight", 0.5f, 0.48f, 0, true},
                                           StepCase{"WallTallerThanAStep", 0.5f, 0.8f, 0, false},
                                           StepCase{"NoStepHeightNoStep", 0, 0.3f, 0, false},
                                           StepCase{"ARoofTooLowForTheLift", 0.5f, 0.3f, 0.1f, false},
                                           StepCase{"ARoofHighEnough", 0.5f, 0.3f, 0.6f, true}),
                         [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

TEST_F(MovementTest, AnAirborneWalkerIsNotLiftedOntoALedge) {
  MakeFloor("Floor", -20);
  SceneObject* ledge = world.CreateObject("Ledge");
  ledge->layer = ProjectSettings::Current().LayerIndex("Ground");
  ledge->SetPosition({6, -2 + 0.3f, 0});
  ledge->AddComponent<BoxCollider2D>()->size = {9, 4};
  // Falling past the ledge's face, a little below its top: no ground under the feet.
  Walker w = MakeWalker(0.9f, 0.2f);
  w.move->moveDir = {1, 0};
  w.move->moveSpd = 600;
  w.move->maxSpd = 5;
  w.move->fwdSpdAmp = 1;
  w.move->stepHeight = 0.5f;
  float highest = w.unit->object().position().y;
  for (int i = 0; i < 30; ++i) {
    w.move->Forward();
    Frames(1);
    highest = std::fmax(highest, w.unit->object().position().y);
  }
  EXPECT_LE(highest, 0.7f + 1e-3f) << "never lifted above where it started";
  EXPECT_LT(w.unit->object().position().y, 0) << "it fell down the face";
}

// The runner hero's shape at its walking pace: a body box wider than the feet and a little above
// them, feet that grip, and blocks laid with narrow gaps between them. Lifted as soon as the face
// came in sight, the runner sank back under the top over the gap and hung on the face.
struct RunCase {
  const char* name;
  float gap;   // world units between the floor's end (x 2) and the next block
  float rise;  // world units: the next block's top over the floor
  bool walksOn;
};

class RunnerTest : public MovementTest {
 protected:
  struct Runner {
    SceneObject* object;
    Movement* move;
  };
  /// A floor ending at x 2 and the next block, at height `y`.
  void MakeLane(const RunCase& c, float y) {
    const int ground = ProjectSettings::Current().LayerIndex("Ground");
    auto outline = [&](const char* name, std::vector<Vec2> points) {
      SceneObject* o = world.CreateObject(name);
      o->layer = ground;
      o->SetPosition({0, y, 0});
      auto* p = o->AddComponent<PolygonCollider2D>();
      p->friction = 0.1f;
      p->points = std::move(points);
    };
    outline("Floor", {{-20, -4}, {2, -4}, {2, 0}, {-20, 0}});
    const float x = 2 + c.gap;
    outline("Next", {{x, -4}, {40, -4}, {40, c.rise}, {x, c.rise}});
  }
  /// The hero's shapes, mass, walk and step height, its feet at (x, y).
  Runner MakeRunner(float x, float y) {
    UnitBase* u = MakeUnit("Runner", 100, 0, x);
    SceneObject& o = u->object();
    o.layer = ProjectSettings::Current().LayerIndex("Fighter");
    o.SetPosition({x, y, 0});
    u->isFacingRight = true;
    auto* body = o.AddComponent<Rigidbody2D>();
    body->mass = 3;
    body->freezeRotation = true;
    auto* box = o.AddComponent<BoxCollider2D>();
    box->size = {1.8f, 3};
    box->offset = {0, 1.65f};
    box->friction = 0;
    SceneObject* feetObj = world.CreateObject("Feet", &o);
    feetObj->SetLocalPosition({0, 0.1f, 0});
    auto* feet = feetObj->AddComponent<BoxCollider2D>();
    feet->size = {1.6f, 0.2f};
    feet->friction = 0.6f;
    SceneObject* checkObj = world.CreateObject("GroundCheck", &o);
    checkObj->SetLocalPosition({0, -0.02f, 0});
    auto* checker = checkObj->AddComponent<GroundChecker>();
    checker->groundLayers = {"Ground"};
    auto* m = o.AddComponent<Movement>();
    m->user = u;
    m->body = body;
    m->grndChk = checker;
    m->groundCollider = feet;
    m->moveDir = {1, 0};
    m->moveSpd = 5400;
    m->maxSpd = 8;
    m->fwdSpdAmp = 1;
    m->stepHeight = 0.6f;
    return {&o, m};
  }
};

class RunOnto : public RunnerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunOnto, TheRunnerWalksOnOverLowLedgesAcrossGaps) {
  const RunCase& c = GetParam();
  // Lanes far apart, each runner starting a tenth further on: between them they meet the face at
  // every point of a physics step (the steps and the frames come in a cycle of 0.1 s, 0.8 units).
  constexpr int kLanes = 8;
  constexpr float kLaneHeight = 10;
  std::vector<Runner> runners;
  for (int i = 0; i < kLanes; ++i) {
    MakeLane(c, kLaneHeight * static_cast<float>(i));
    runners.push_back(MakeRunner(-4 + 0.1f * static_cast<float>(i), kLaneHeight * static_cast<float>(i)));
  }
  Seconds(0.3);
  for (int f = 0; f < 150; ++f) {
    for (Runner& r : runners) r.move->Forward();
    Frames(1);
  }
  for (int i = 0; i < kLanes; ++i) {
    SCOPED_TRACE("lane " + std::to_string(i));
    const Vec3 at = runners[static_cast<size_t>(i)].object->position();
    const float y = at.y - kLaneHeight * static_cast<float>(i);
    if (c.walksOn) {
      EXPECT_GT(at.x, 12) << "walked on";
      EXPECT_NEAR(y, c.rise, 0.06f) << "on the next block's top";
    } else {
      EXPECT_LT(at.x, 2 + c.gap) << "stopped at the block's face";
      EXPECT_NEAR(y, 0, 0.06f) << "on the floor";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RunOnto,
                         ::testing::Values(RunCase{"LedgeAcrossANarrowGap", 0.5f, 0.35f, true},
                                           RunCase{"LowLedgeAcrossANarrowGap", 0.5f, 0.1f, true},
                                           RunCase{"SameHeightAcrossANarrowGap", 0.5f, 0, true},
                                           RunCase{"WallAcrossANarrowGap", 0.5f, 0.8f, false}),
                         [](const ::testing::TestParamInfo<RunCase>& p) { return std::string(p.param.name); });

// Dropped into a hole with its body box on the far corner and its feet just under the top, the
// runner hung there pushing against the wall for good: nothing under its feet to stand on.
TEST_F(RunnerTest, ARunnerHungOnAHolesFarCornerClimbsOut) {
  MakeLane({"Hole", 3, 0, true}, 0);  // the floor ends at x 2, the next block starts at x 5
  Runner r = MakeRunner(5 - 0.8f - 0.02f, 0.3f);  // the feet's front just short of the far wall
  Seconds(0.5);
  ASSERT_NEAR(r.object->position().y, -0.15f, 0.05f) << "hung by the body box, the feet under the top";
  for (int f = 0; f < 60; ++f) {
    r.move->Forward();
    Frames(1);
  }
  EXPECT_GT(r.object->position().x, 6) << "walked on";
  EXPECT_NEAR(r.object->position().y, 0, 0.06f) << "on the far block";
}

TEST_F(MovementTest, MoveToPushesTowardsThePointWhileSlowerThanTheLimit) {
  Walker w = MakeWalker(0, 0);
  Float(w);
  w.move->moveSpd = 20;
  w.move->maxSpd = 3;
  for (int i = 0; i < 120; ++i) {
    w.move->MoveTo({-10, 0.5f});  // level with the unit's centre
    Frames(1);
  }
  EXPECT_LT(w.body->velocity().x, -2.9f);
  EXPECT_GT(w.body->velocity().x, -3.5f);
  EXPECT_NEAR(w.body->velocity().y, 0, 1e-4f);
}

TEST_F(MovementTest, ContinuousMovementWalksOnlyAtNormalSpeed) {
  Walker w = MakeWalker(0, 0);
  Float(w);
  w.move->moveDir = {1, 0};
  w.move->moveSpd = 60;
  w.move->maxSpd = 100;
  w.move->fwdSpdAmp = 1;
  w.unit->object().AddComponent<ContinuousMovement>();
  Time::timeScale = 0.5f;
  Seconds(1);
  EXPECT_NEAR(w.body->velocity().x, 0, 1e-4f);
  Time::timeScale = 1;
  Seconds(1);
  EXPECT_GT(w.body->velocity().x, 0.5f);
}

TEST_F(MovementTest, MovementFollowsTheUnitsFacing) {
  Walker w = MakeWalker(0, 0);
  Frames(1);
  EXPECT_TRUE(w.move->isFacingRight);
  w.unit->Flip(false);
  EXPECT_FALSE(w.move->isFacingRight);
}

TEST_F(MovementTest, UnknownGroundLayersAreReported) {
  SceneObject* o = world.CreateObject("Feet");
  auto* checker = o->AddComponent<GroundChecker>();
  checker->groundLayers = {"Grund"};
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Grund"));
  EXPECT_FALSE(checker->onGround);
}

TEST_F(MovementTest, SpecialLerpScalesByTheFrameTime) {
  Frames(1);
  EXPECT_NEAR(Movement::SpecialLerp(2, 8, 3), 2 + 6 * 3 / 60.0f, 1e-5f);
}

}  // namespace
}  // namespace tc::test
