// The camera's follower: smoothing, fixed and limited heights, and forward-only motion; the
// general follower.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/battlehud/camera_follow.h"
#include "game/battlehud/transform_follow.h"
#include "engine/core/project_settings.h"
#include "engine/render/camera.h"
#include "game/units/ground_checker.h"

namespace tc::test {
namespace {

// Checks where a camera follower and a general follower put their objects after a known number of
// physics steps. Steps() calls PhysicsStep() on one component directly and runs no world frames,
// so nothing else in the scene updates in between. A camera step covers the share t = smoothing x
// 0.02, at most 1, of the way to the target plus the offset. Tests about limits set smoothing to
// 1000, so that t is 1 and a single step lands on the exact wanted point.
class FollowTest : public ::testing::Test {
 protected:
  FollowTest() {
    Time::Reset();
    hero = world.CreateObject("Hero");
    camera = world.CreateObject("Camera");
    follow = camera->AddComponent<CameraFollow>();
    follow->target = hero;
  }
  /// Physics steps of 0.02 s each, as the world runs them.
  void Steps(int n, Component* c = nullptr) {
    for (int i = 0; i < n; ++i) (c ? c : follow)->PhysicsStep();
  }

  World world;
  SceneObject* hero = nullptr;
  SceneObject* camera = nullptr;
  CameraFollow* follow = nullptr;
};

TEST_F(FollowTest, EachStepClosesSmoothingTimesTheStepOfTheWay) {
  follow->offset = {2, 1, -10};
  hero->SetPosition({10, 4, 0});
  Steps(1);
  // t = 5 x 0.02 = 0.1 toward (12, 5, -10).
  EXPECT_NEAR(camera->position().x, 1.2f, 1e-4f);
  EXPECT_NEAR(camera->position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(camera->position().z, -1.0f, 1e-4f);
  follow->smoothing = 1000;  // t is limited to 1: the camera lands on the wanted point
  Steps(1);
  EXPECT_NEAR(camera->position().x, 12, 1e-4f);
  EXPECT_NEAR(camera->position().y, 5, 1e-4f);
}

TEST_F(FollowTest, HeightLimitsClampTheFollowedHeightAndTheLowerOneWinsWhenTheyCross) {
  follow->smoothing = 1000;
  follow->limitedYPos = true;
  // The last two rows cross the limits. With hero y 3, upper 1 and lower 2, the cap gives 1 and
  // the lower limit then lifts it to 2, so the upper limit has to be applied first.
  struct Case {
    float heroY, upper, lower, cameraY;
  } cases[] = {{10, 6, -2, 6}, {-5, 6, -2, -2}, {3, 6, -2, 3}, {3, 1, 2, 2}, {0, 1, 2, 2}};
  for (const Case& c : cases) {
    follow->upperYLimit = c.upper;
    follow->lowerYLimit = c.lower;
    hero->SetPosition({0, c.heroY, 0});
    Steps(1);
    EXPECT_NEAR(camera->position().y, c.cameraY, 1e-4f) << "hero y " << c.heroY << " limits " << c.lower << ".." << c.upper;
  }
}

TEST_F(FollowTest, AStaticHeightIgnoresTheTargetsHeight) {
  follow->smoothing = 1000;
  follow->staticYPos = true;
  // 3 lies above the upper limit of 1, so the expected 3 shows that a fixed height overrides the
  // limits as well as the hero's 40.
  follow->yPos = 3;
  follow->limitedYPos = true;
  follow->upperYLimit = 1;
  hero->SetPosition({5, 40, 0});
  Steps(1);
  EXPECT_NEAR(camera->position().x, 5, 1e-4f);
  EXPECT_NEAR(camera->position().y, 3, 1e-4f);
}

TEST_F(FollowTest, ForwardOnlyTheCameraStandsStillWhileTheHeroGoesBackEvenWhenItJumps) {
  follow->dontGoBack = true;
  follow->smoothing = 1000;
  hero->SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_NEAR(camera->position().x, 10, 1e-4f);
  EXPECT_NEAR(follow->maxPosition.x, 10, 1e-4f);

  // The wanted x of 7 is behind maxPosition.x, and then the whole step is skipped, not just its x
  // part; otherwise y would reach 5 in one step.
  hero->SetPosition({7, 5, 0});  // back and up
  Steps(5);
  EXPECT_NEAR(camera->position().x, 10, 1e-4f);
  EXPECT_NEAR(camera->position().y, 0, 1e-4f) << "no vertical move either";

  hero->SetPosition({10, 5, 0});  // level with the last forward move: still nothing
  Steps(1);
  EXPECT_NEAR(camera->position().y, 0, 1e-4f);

  hero->SetPosition({11, 5, 0});
  Steps(1);
  EXPECT_NEAR(camera->position().x, 11, 1e-4f);
  EXPECT_NEAR(camera->position().y, 5, 1e-4f);
  EXPECT_NEAR(follow->maxPosition.x, 11, 1e-4f);
}

TEST_F(FollowTest, AFallIntoAPitTakesTheHeroOutOfViewNotTheViewUnderTheWorld) {
  // The test passes the follower no reference to this checker; it only hangs it under the hero. No
  // frames run, so onGround keeps the value set by hand.
  auto* feet = world.CreateObject("GroundCheck", hero)->AddComponent<GroundChecker>();
  follow->smoothing = 1000;
  follow->offset = {0, 3, -10};
  follow->stopAtFloor = true;
  follow->floorDrop = 1;
  // Standing at heights 0 and then 2 (a step up), the camera follows.
  for (float y : {0.0f, 2.0f}) {
    feet->onGround = true;
    hero->SetPosition({0, y, 0});
    Steps(1);
    EXPECT_NEAR(camera->position().y, y + 3, 1e-4f);
  }
  // A jump goes up with the hero; the fall after it, into a pit, stops a unit under the floor.
  feet->onGround = false;
  // The last grounded height was 2, which puts the camera at 2 + 3 = 5, and floorDrop lets it sink
  // 1 further, to 4. Hero y 1.5 still gives 4.5, while -3 would give 0 and is held at 4.
  const struct {
    float heroY, cameraY;
  } fall[] = {{6, 9}, {2, 5}, {1.5f, 4.5f}, {-3, 4}, {-30, 4}};
  for (const auto& f : fall) {
    hero->SetPosition({0, f.heroY, 0});
    Steps(1);
    EXPECT_NEAR(camera->position().y, f.cameraY, 1e-4f) << "hero at " << f.heroY;
  }
}

TEST_F(FollowTest, TheHeroCannotWalkOutOfTheViewToTheLeft) {
  // The view size is global state. The checks below are EXPECTs, which carry on after a failure,
  // so the restoring line at the end is reached; a failing ASSERT would return before it.
  ProjectSettings saved = ProjectSettings::Current();
  ProjectSettings::Current().logicalWidth = 1280;
  ProjectSettings::Current().logicalHeight = 720;
  camera->AddComponent<Camera>()->orthographicSize = 7.5f;  // 26.7 units wide
  follow->smoothing = 1000;
  follow->offset = {6, 0, -10};
  follow->dontGoBack = true;
  follow->keepTargetInView = true;
  follow->viewEdgeMargin = 1;
  hero->SetPosition({10, 0, 0});
  Steps(1);  // the camera at 16, its view from about 2.67
  for (float x : {5.0f, 3.0f, -20.0f}) {
    hero->SetPosition({x, 0, 0});
    Steps(1);
    EXPECT_NEAR(camera->position().x, 16, 1e-4f) << "the camera never goes back";
    // Half the view is 7.5 x 1280 / 720 = 13.333 units, so the left edge is at 2.667 and the
    // margin makes 3.667 the smallest hero x: 5 stays, 3 and -20 become 3.667.
    EXPECT_NEAR(hero->position().x, std::max(x, 16 - 13.333f + 1), 1e-3f) << "walked to " << x;
  }
  ProjectSettings::Current() = saved;
}

TEST_F(FollowTest, ForwardOnlyStartsFromTheConfiguredMaximum) {
  follow->dontGoBack = true;
  follow->maxPosition = {20, 0, 0};
  hero->SetPosition({15, 0, 0});
  Steps(10);
  EXPECT_NEAR(camera->position().x, 0, 1e-4f) << "stays put until the wanted x passes 20";
  hero->SetPosition({40, 0, 0});
  Steps(1);
  EXPECT_NEAR(camera->position().x, 4, 1e-4f) << "then approaches as usual";
}

TEST_F(FollowTest, NothingToFollowMeansNoMove) {
  follow->target = nullptr;
  camera->SetPosition({1, 2, 3});
  Steps(3);
  EXPECT_EQ(camera->position(), (Vec3{1, 2, 3}));
  follow->target = hero;
  world.Destroy(hero);
  world.FlushDestroyed();
  Steps(3);
  EXPECT_EQ(camera->position(), (Vec3{1, 2, 3})) << "a destroyed target reads as none";
}

TEST_F(FollowTest, ATransformFollowerApproachesItsTargetPlusOffset) {
  auto* tag = world.CreateObject("NamePlate");
  auto* f = tag->AddComponent<TransformFollow>();
  f->target = hero;
  f->offset = {0, 3, 0};
  hero->SetPosition({10, 0, 0});
  Steps(1, f);
  EXPECT_NEAR(tag->position().x, 1, 1e-4f);
  EXPECT_NEAR(tag->position().y, 0.3f, 1e-4f);
  // Each step leaves 0.9 of the remaining distance, so after 200 more steps far less than the
  // tolerance of 0.001 is left.
  Steps(200, f);
  EXPECT_NEAR(tag->position().x, 10, 1e-3f);
  EXPECT_NEAR(tag->position().y, 3, 1e-3f);
}

}  // namespace
}  // namespace tc::test
