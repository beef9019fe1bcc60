// The autopilot on a real hero: it runs right through the proxy and the hero's controller,
// jumps the gaps and walls it sees, punches what is in reach, and leaves alone what a player
// could not see or would not hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/launch_options.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/autopilot/autopilot.h"
#include "game/battlehud/camera_follow.h"
#include "game/brains/player_controller_proxy.h"
#include "game/units/ground_checker.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"

namespace tc::test {
namespace {

// The starting rex's body and legs as the run scene configures them.
const char* kHero = R"({
  "name": "Player", "tag": "Player", "layer": "Player",
  "components": [
    {"type": "UnitBase", "unitName": "Rex", "hp": 500, "maxHp": 500, "affinity": "Player", "isFacingRight": true},
    {"type": "Rigidbody2D", "mass": 3, "freezeRotation": true},
    {"type": "BoxCollider2D", "size": [1.8, 3.0], "offset": [0, 1.65], "friction": 0},
    {"type": "Movement", "user": ":UnitBase", "grndChk": "GroundCheck:GroundChecker",
     "groundCollider": "Feet:BoxCollider2D", "moveDir": [1, 0], "moveSpd": 5400, "fwdSpdAmp": 1,
     "backSpdAmp": 0.6, "jumpDir": [0, 1], "jumpPwr": 48, "jumpMaxCount": 1, "maxSpd": 8,
     "maxSpeedClamp": true, "autoStop": true, "stopTime": 0.1, "stoppingPower": 2400, "jumpCd": 0.6},
    {"type": "HeroController", "user": ":UnitBase", "movement": ":Movement", "skills": ["Punch:Skill"]},
    {"type": "PlayerController", "user": ":UnitBase", "controller": ":HeroController"}],
  "children": [
    {"name": "Feet", "layer": "GroundCollider", "position": [0, 0.1, 0],
     "components": [{"type": "BoxCollider2D", "size": [1.6, 0.2], "friction": 0.6}]},
    {"name": "GroundCheck", "position": [0, -0.02, 0],
     "components": [{"type": "GroundChecker", "groundLayers": ["Ground"]}]},
    {"name": "Punch", "components": [{"type": "Skill", "abilityName": "Punch"}]}]})";

class AutopilotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(3);
    Content::SetRoot(TC_CONTENT_DIR);
    Content::LoadProjectSettings();
    heroTemplate.root = Json::parse(kHero);
    heroTemplate.assetName = "test hero";
    SceneObject* h = Instantiate(heroTemplate, {0, 0.05f, 0});
    hero = h->GetComponent<UnitBase>();
    auto* ui = world.CreateObject("Controls");
    proxy = ui->AddComponent<PlayerControllerProxy>();
    proxy->control = h->GetComponent<PlayerController>();
    auto* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 7.5f;
    auto* follow = cam->AddComponent<CameraFollow>();
    follow->target = h;
    follow->offset = {6, 3, -10};
    follow->smoothing = 1000;
    pilot = world.CreateObject("Autopilot")->AddComponent<Autopilot>();
    pilot->alwaysOn = true;
  }

  /// A stretch of static ground from x0 to x1 with its top at `top`, `depth` world units deep.
  SceneObject* Ground(float x0, float x1, float top = 0, float depth = 4) {
    auto* g = world.CreateObject("Ground");
    g->layer = ProjectSettings::Current().LayerIndex("Ground");
    g->SetPosition({(x0 + x1) / 2, top - depth / 2, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = {x1 - x0, depth};
    return g;
  }
  UnitBase* Unit(const char* name, Vec2 at, Affinity side) {
    auto* o = world.CreateObject(name);
    o->SetPosition(Vec3(at));
    auto* u = o->AddComponent<UnitBase>();
    u->hp = u->maxHp = 50;
    u->affinity = side;
    return u;
  }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60); i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  float HeroX() const { return hero->object().position().x; }
  float HeroY() const { return hero->object().position().y; }

  World world;
  ObjectTemplate heroTemplate;
  UnitBase* hero = nullptr;
  PlayerControllerProxy* proxy = nullptr;
  Autopilot* pilot = nullptr;
};

TEST_F(AutopilotTest, RunsRightThroughTheProxyAndJumpsTheGapsItSees) {
  Ground(-10, 20);
  Ground(22.6f, 40);    // a 2.6-unit gap, wider than the hero's feet
  Ground(43, 70);       // a 3-unit gap
  Seconds(9);
  EXPECT_GT(HeroX(), 48) << "the hero ran on through both gaps";
  EXPECT_GT(HeroY(), -0.5f) << "and never fell into one";
  EXPECT_GE(pilot->jumps, 2);
}

// The hero waits at edges for its legs; a jump from a standstill must still carry it over (it
// used to let go of the run button as soon as it pressed jump, and hopped in place for hours).
class AutopilotAtAnEdge : public AutopilotTest, public ::testing::WithParamInterface<float> {};

TEST_P(AutopilotAtAnEdge, FromAStandstillItJumpsAcrossInsteadOfHoppingInPlace) {
  Ground(-10, 20);
  Ground(23, 60);  // a 3-unit gap
  hero->object().SetPosition({GetParam(), 0.05f, 0});
  Seconds(4);
  EXPECT_GT(HeroX(), 24) << "it crossed the gap";
  EXPECT_GT(HeroY(), -0.5f) << "and never fell into it";
}

INSTANTIATE_TEST_SUITE_P(StartingPlaces, AutopilotAtAnEdge, ::testing::Values(17.8f, 18.6f, 19.2f));

TEST_F(AutopilotTest, SeamsNarrowerThanTheFeetAreWalkedOver) {
  Ground(-10, 20);
  Ground(21.2f, 60);  // a 1.2-unit seam: the feet (1.6) bridge it
  Seconds(5);
  EXPECT_GT(HeroX(), 30);
  EXPECT_GT(HeroY(), -0.5f);
  EXPECT_EQ(pilot->jumps, 0) << "no jump is wasted on a seam";
}

TEST_F(AutopilotTest, ACrateOverAPitIsNoGroundToCountOn) {
  Ground(-10, 20);
  Ground(23, 60);
  // A crate wedged in the pit: it would break under the hero, so the pit is jumped anyway.
  auto* crate = world.CreateObject("Crate");
  crate->layer = ProjectSettings::Current().LayerIndex("Platform");
  crate->SetPosition({21.5f, -0.6f, 0});
  crate->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  crate->AddComponent<BoxCollider2D>()->size = {1.2f, 1.2f};
  crate->AddComponent<UnitBase>()->affinity = Affinity::Neutral;
  Seconds(5);
  EXPECT_GE(pilot->jumps, 1);
  EXPECT_GT(HeroX(), 28);
}

TEST_F(AutopilotTest, ClosesAnAdOnceItCanAndPlaysAgainOnlyWhenAsked) {
  Ground(-10, 200);
  auto* ad = world.CreateObject("Close")->AddComponent<Button>();
  auto* again = world.CreateObject("Restart")->AddComponent<Button>();
  pilot->closeAdButton = ad;
  pilot->playAgainButton = again;
  pilot->playAgainDelay = 1;
  again->object().SetActive(false);
  Seconds(0.5f);
  EXPECT_EQ(ad->clickCount, 0) << "a player reads the ad for a moment first";
  Seconds(1);
  EXPECT_EQ(ad->clickCount, 1);
  ad->object().SetActive(false);
  again->object().SetActive(true);
  Seconds(2);
  EXPECT_EQ(again->clickCount, 0) << "a single run ends at the results";
  LaunchOptions::playAgain = true;
  const int before = Autopilot::runsPlayed;
  Seconds(1.5f);
  LaunchOptions::playAgain = false;
  EXPECT_EQ(again->clickCount, 1);
  EXPECT_EQ(Autopilot::runsPlayed, before + 1);
}

TEST_F(AutopilotTest, WithoutTheAutopilotTheSameHeroFallsIntoTheFirstGap) {
  pilot->alwaysOn = false;
  LaunchOptions::autopilot = false;
  Ground(-10, 20);
  Ground(22.6f, 40);
  // A player holding only the run button.
  for (int i = 0; i < 9 * 60; ++i) {
    proxy->MoveRight();
    world.RunFrame(Time::kHeadlessFrameTime);
  }
  EXPECT_LT(HeroY(), -2) << "the gap is real: only jumping crosses it";
  EXPECT_EQ(pilot->jumps, 0);
}

TEST_F(AutopilotTest, TheLaunchFlagSwitchesItOn) {
  pilot->alwaysOn = false;
  Ground(-10, 60);
  LaunchOptions::autopilot = true;
  Seconds(2);
  LaunchOptions::autopilot = false;
  EXPECT_GT(HeroX(), 8) << "driven by the command line's flag";
}

TEST_F(AutopilotTest, AWallAheadIsJumped) {
  Ground(-10, 60);
  Ground(12, 16, 1.2f);  // a raised block in the way
  Seconds(5);
  EXPECT_GT(HeroX(), 20);
  EXPECT_GE(pilot->jumps, 1);
}

TEST_F(AutopilotTest, PunchesWhatIsInReachButNotFriendsHazardsOrWhatIsOffScreen) {
  Ground(-10, 200);
  hero->object().GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);  // stand still
  Unit("Friend", {2, 0.5f}, Affinity::Player);
  UnitBase* hazard = Unit("Bog", {2.5f, 0}, Affinity::Enemy);
  hazard->isInvulnerable = true;
  Unit("FarAway", {60, 0}, Affinity::Enemy);
  Seconds(1);
  EXPECT_EQ(pilot->punches, 0);
  UnitBase* crate = Unit("Crate", {2.5f, 0}, Affinity::Neutral);
  Seconds(1);
  EXPECT_GT(pilot->punches, 3);
  crate->isDead = true;
  int before = pilot->punches;
  Seconds(1);
  EXPECT_EQ(pilot->punches, before) << "a dead unit is no target";
}

TEST_F(AutopilotTest, CaughtWhereJumpingDoesNotHelpItBacksOffAndComesAgain) {
  Ground(-10, 60);
  Ground(8, 9, 12, 12);  // a wall far too high to jump
  Seconds(1.5f);
  float atWall = HeroX();
  float leftmost = atWall;
  for (int i = 0; i < 3 * 60; ++i) {
    world.RunFrame(Time::kHeadlessFrameTime);
    leftmost = std::min(leftmost, HeroX());
  }
  EXPECT_GE(pilot->jumps, 2) << "it tried jumping first";
  EXPECT_LT(leftmost, atWall - 0.3f) << "then it walked back";
  EXPECT_GT(HeroX(), atWall - 1.5f) << "and came again";
}

TEST_F(AutopilotTest, LooksOnlyEveryReactionTime) {
  Ground(-10, 200);
  hero->object().GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  Unit("Crate", {2.5f, 0}, Affinity::Neutral);
  pilot->reactionTime = 0.5f;
  Seconds(2);
  EXPECT_GE(pilot->punches, 3);
  EXPECT_LE(pilot->punches, 5) << "about four looks in two seconds";
}

// A hero standing still looks down the same points look after look: what it saw of the ground
// in one look must not stand in for the next, once the ground ahead has gone.
TEST_F(AutopilotTest, AHoleOpeningAheadOfAHeroStandingStillIsSeenAtTheNextLook) {
  SceneObject* floor = Ground(-10, 200);
  hero->object().GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  pilot->stuckTime = 1000;  // no jump for being stuck: only the terrain calls for one
  pilot->giveUpTime = 1000;
  pilot->quitTime = 1000;
  Seconds(1);
  ASSERT_EQ(pilot->jumps, 0) << "flat ground, nothing to jump";
  world.Destroy(floor);
  Ground(-10, 1.5f);
  Ground(4, 200);  // a 2.5-unit hole right in front of the feet
  Seconds(0.5f);
  EXPECT_GE(pilot->jumps, 1) << "the hole was seen from the same spot";
}

// The landing look: a jump's arc, run with the hero's own legs and gravity, comes down on ground
// or it does not (the hero then waits at the edge instead of jumping into the hole).
struct ArcCase {
  const char* name;
  float farSide;     // where the ground past the hole begins (the near edge is at 20)
  float wall;        // the height of a wall standing at the far edge, 0 for none
  float speed;       // the hero's run when it jumps
  float topSpeed;    // its legs' top speed
  bool lands;
};

class AutopilotArc : public AutopilotTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(AutopilotArc, AJumpCountsOnlyOnGroundItsArcReaches) {
  const ArcCase& c = GetParam();
  Ground(-10, 20);
  Ground(c.farSide, 80);
  if (c.wall > 0) Ground(c.farSide, c.farSide + 1, c.wall);
  hero->GetComponent<Movement>()->maxSpd = c.topSpeed;
  hero->object().SetPosition({16, 0.05f, 0});
  Seconds(0.1f);  // the first look finds the hero's legs; the view shows the far side
  EXPECT_EQ(pilot->Lands({18, 0.05f}, {c.speed, 0}, true), c.lands);
}

INSTANTIATE_TEST_SUITE_P(
    Holes, AutopilotArc,
    ::testing::Values(ArcCase{"PitAtFullSpeed", 23, 0, 8, 8, true}, ArcCase{"PitFromAStandstill", 23, 0, 0, 8, true},
                      ArcCase{"GapWiderThanTheArc", 31, 0, 8, 8, false},
                      ArcCase{"WallAtTheFarEdgeTallerThanTheJump", 23, 6, 8, 8, false},
                      ArcCase{"GapBeyondTheFirstLegs", 26.5f, 0, 0, 8, false},
                      ArcCase{"SameGapWithFasterLegs", 26.5f, 0, 0, 10, true}),
    [](const ::testing::TestParamInfo<ArcCase>& i) { return std::string(i.param.name); });

// The autopilot keeps what it found of the ground ahead from look to look (the shapes there, the
// unit each block carries). Every change to that ground must show in its next answer just as it
// shows to an autopilot that never looked before.
TEST_F(AutopilotTest, WhatItKeepsOfTheGroundAheadFollowsEveryChangeToIt) {
  Ground(-10, 3);
  SceneObject* ahead = Ground(3, 200);
  hero->object().GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  pilot->stuckTime = pilot->giveUpTime = pilot->quitTime = 1000;
  SceneObject* laid = nullptr;
  SceneObject* crate = nullptr;
  struct Change {
    const char* what;
    std::function<void()> make;
    bool hole;  // a hole within the look's range afterwards
  };
  const std::vector<Change> changes = {
      {"flat ground", [] {}, false},
      {"a hole opens under the probes", [&] { world.Destroy(ahead); ahead = Ground(5.5f, 200); }, true},
      {"a block is laid in it", [&] {
         laid = Ground(3, 5.5f);
         laid->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
       }, false},
      {"the block becomes a unit that breaks", [&] { laid->AddComponent<UnitBase>()->affinity = Affinity::Neutral; }, true},
      {"the unit is destroyed", [&] { world.Destroy(laid->GetComponent<UnitBase>()); }, false},
      {"the block is taken away", [&] { world.Destroy(laid); }, true},
      {"a crate is pushed into the hole", [&] {
         crate = world.CreateObject("Crate");
         crate->layer = ProjectSettings::Current().LayerIndex("Platform");
         crate->SetPosition({4.2f, -0.6f, 0});
         crate->AddComponent<Rigidbody2D>()->gravityScale = 0;
         crate->AddComponent<BoxCollider2D>()->size = {2.6f, 1.2f};
       }, false},
      {"the crate is a breakable unit", [&] { crate->AddComponent<UnitBase>()->affinity = Affinity::Neutral; }, true},
      {"the crate is broken", [&] { crate->GetComponent<UnitBase>()->isDead = true; }, false},
      {"the crate slides away", [&] { crate->GetComponent<Rigidbody2D>()->SetVelocity({0, -300}); }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Seconds(0.2f);  // looks made before the change: what they found is kept
    c.make();
    const auto compare = [&] {
      const Vec2 feet = hero->object().position().xy();
      Autopilot* fresh = world.CreateObject("Fresh")->AddComponent<Autopilot>();
      const float kept = pilot->DistanceToHole(feet, pilot->gapCaution);
      EXPECT_EQ(kept, fresh->DistanceToHole(feet, fresh->gapCaution));
      EXPECT_EQ(pilot->TerrainCallsForJump(feet), fresh->TerrainCallsForJump(feet));
      world.Destroy(&fresh->object());
      return kept;
    };
    // At once (the change still pending in the physics world) and after the next step.
    compare();
    Seconds(0.05f);
    EXPECT_EQ(compare() < 1e9f, c.hole);
  }
}

}  // namespace
}  // namespace tc::test
