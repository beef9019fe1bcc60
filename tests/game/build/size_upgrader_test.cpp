// Growth with the score: the steps come at 10,000, 25,000 and 40,000 points and not before,
// never go back, can come several in one frame, and each one sets what its size names.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/build/size_upgrader.h"
#include "game/modes/game_master.h"

namespace tc::test {
namespace {

// Drives a SizeUpgrader in a bare world whose parts are built by hand, so growth can be checked
// without the game's content. SetUp wires a hero, a camera, a score master and two pools into the
// upgrader and gives it four sizes with different values. Tests move the score through Score,
// which also runs the frame in which the upgrader reacts, and read the results off the wired
// parts. One frame has to run before a step is measured, because the first frame applies the
// starting size and already changes the body damage.
class SizeUpgraderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    master = world.CreateObject("GameMaster")->AddComponent<GameMaster>();
    hero = world.CreateObject("Hero");
    move = hero->AddComponent<Movement>();
    move->maxSpd = 8.5f;  // the build's speed: the base 8 and half a unit from the legs
    crash = world.CreateObject("Crash", hero)->AddComponent<ActionMeleeAttack>();
    crash->damage.damage = 10;
    roar = world.CreateObject("Roar", hero)->AddComponent<ActionLaunchProjectile>();
    roar->directionalForce = 16;
    beam = world.CreateObject("Beam", hero)->AddComponent<LineRenderer>();
    SceneObject* camObject = world.CreateObject("Camera");
    cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 7.5f;
    follow = camObject->AddComponent<CameraFollow>();
    enemies = world.CreateObject("Enemies")->AddComponent<EnemyPoolingServant>();
    buildings = world.CreateObject("Buildings")->AddComponent<EnemyPoolingServant>();
    SceneObject* o = world.CreateObject("Sizes");
    audio = o->AddComponent<AudioSource>();
    grow = o->AddComponent<SizeUpgrader>();
    grow->mainCam = cam;
    grow->camFollow = follow;
    grow->player = hero;
    grow->scaleTime = 1;
    grow->lazerScale = &beam->object();
    grow->locomotion = move;
    grow->enemyPool = enemies;
    grow->buildingPool = buildings;
    grow->lazerLine = beam;
    grow->killerBox = crash;
    grow->projectileSizeUps = {Ref<ActionLaunchProjectile>(roar)};
    grow->soundPlayer = audio;
    // Silence is enough here: the tests count plays and never look at the samples.
    clip.samples.assign(100, 0);
    grow->upsizeSfx = AssetRef<AudioClip>(&clip);
    // Values rise evenly with i so a result can be worked out by hand: size 1 has camera 9.5,
    // scale 1.25, speed 9 and laser width 0.4. Enemy spawns grow (1, 2, 3, 4) while building
    // spawns shrink (4, 3, 2, 1), so swapped pools would show.
    for (int i = 0; i < 4; ++i) {
      SizeUpData d;
      d.cameraSize = 7.5f + 2 * i;
      d.cameraOffset = {6.0f + i, 3, -10};
      d.scale = 1 + 0.25f * i;
      d.maxSpeed = 8 + i;
      d.lazerWidth = 0.3f + 0.1f * i;
      d.extraProjectileSize = 0.2f * i;
      d.extraProjectileLaunchForce = i;
      d.enemySpawns.resize(static_cast<size_t>(i + 1));
      d.buildingSpawns.resize(static_cast<size_t>(4 - i));
      grow->sizes.push_back(d);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  /// Puts the run's score at `points` (the master adds its distance, which stays 0 here).
  void Score(float points) {
    master->killPoints = points;
    Frames(1);
  }
  // A running total for the whole world, so tests take the difference from a count noted after the
  // first frame.
  uint64_t Sounds() { return world.System<AudioSystem>().playCount(); }

  World world;
  LogCapture log;
  AudioClip clip;
  GameMaster* master = nullptr;
  SceneObject* hero = nullptr;
  Movement* move = nullptr;
  ActionMeleeAttack* crash = nullptr;
  ActionLaunchProjectile* roar = nullptr;
  LineRenderer* beam = nullptr;
  Camera* cam = nullptr;
  CameraFollow* follow = nullptr;
  EnemyPoolingServant* enemies = nullptr;
  EnemyPoolingServant* buildings = nullptr;
  AudioSource* audio = nullptr;
  SizeUpgrader* grow = nullptr;
};

TEST_F(SizeUpgraderTest, StepsComeJustPastEachThresholdAndNeverGoBack) {
  Frames(1);
  ASSERT_EQ(grow->currentSize, 0);
  EXPECT_FLOAT_EQ(crash->damage.damage, 20) << "the first frame doubles the body damage too";
  const uint64_t quiet = Sounds();
  // The rows run in order on one hero, so each expects what the rows before it left. Damage goes
  // from 10 to 20 on the first frame and doubles with each step: 40, 80, 160. The last row stays
  // at 3 because there is no fifth size.
  struct Step {
    float score;
    int size;
    float crashDamage;
  } steps[] = {{9999, 0, 20},  {10000, 0, 20}, {10001, 1, 40}, {25000, 1, 40}, {25000.5f, 2, 80},
               {39999, 2, 80}, {40001, 3, 160}, {0, 3, 160},    {90000, 3, 160}};
  for (const Step& s : steps) {
    Score(s.score);
    EXPECT_EQ(grow->currentSize, s.size) << "score " << s.score;
    EXPECT_FLOAT_EQ(crash->damage.damage, s.crashDamage) << "score " << s.score;
  }
  EXPECT_EQ(Sounds() - quiet, 3u) << "one sound per step, none for the starting size";
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(SizeUpgraderTest, AScoreThatJumpsPastTwoThresholdsTakesBothStepsInOneFrame) {
  Frames(1);
  const uint64_t quiet = Sounds();
  Score(30000);
  EXPECT_EQ(grow->currentSize, 2);
  EXPECT_EQ(Sounds() - quiet, 2u);
  EXPECT_FLOAT_EQ(crash->damage.damage, 80);
  // Launch forces add up over the steps taken; sizes replace.
  EXPECT_FLOAT_EQ(roar->directionalForce, 16 + 0 + 1 + 2);
  // Size 2's own value, 0.2 * 2; adding up the steps would give 0.2 + 0.4 = 0.6.
  EXPECT_FLOAT_EQ(roar->extraSize, 0.4f);
}

TEST_F(SizeUpgraderTest, AStepGrowsHeroAndCameraOverScaleTimeAndSetsEverythingElseAtOnce) {
  hero->SetLocalScale({-1, 1, 1});  // facing left
  Frames(1);
  Score(10001);
  // At once: speed by the step between sizes (the legs' half unit stays), offset, laser, pools.
  EXPECT_FLOAT_EQ(move->maxSpd, 9.5f);
  EXPECT_FLOAT_EQ(follow->offset.x, 7);
  EXPECT_FLOAT_EQ(beam->startWidth, 0.4f);
  // The beam is a child of the hero, so the inverse scale cancels the hero's growth: 1.25 * 0.8 =
  // 1.
  EXPECT_FLOAT_EQ(beam->object().localScale().x, 1 / 1.25f);
  EXPECT_EQ(enemies->enemies.size(), 2u);
  EXPECT_EQ(buildings->enemies.size(), 3u);
  // Over about a second of game time: still growing half-way, there after.
  Frames(30);
  // The bounds are wide on purpose: they show that growth is under way without fixing the shape of
  // its curve.
  EXPECT_GT(hero->localScale().y, 1.05f);
  EXPECT_LT(hero->localScale().y, 1.2f);
  EXPECT_GT(cam->orthographicSize, 7.9f);
  EXPECT_LT(cam->orthographicSize, 9.1f);
  // With the frame in Score that makes 71 frames, about 1.18 s, which is past the scaleTime of 1.
  Frames(40);
  EXPECT_NEAR(hero->localScale().y, 1.25f, 0.02f);
  EXPECT_NEAR(hero->localScale().x, -1.25f, 0.02f) << "growth keeps the facing";
  EXPECT_NEAR(cam->orthographicSize, 9.5f, 0.05f);
}

// Going from 1.6 down to the starting scale of 1 must be done after a single frame, not spread
// over scaleTime as a later step is.
TEST_F(SizeUpgraderTest, AStartingSizeSmallerThanTheHeroShrinksItAtOnce) {
  hero->SetLocalScale({1.6f, 1.6f, 1});
  Frames(1);
  EXPECT_FLOAT_EQ(hero->localScale().y, 1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
}

}  // namespace
}  // namespace tc::test
