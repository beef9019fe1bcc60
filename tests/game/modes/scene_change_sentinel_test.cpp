// The scene fade: its steps for different lengths, the new scene's covered first frames, a fade
// begun while time is frozen, what survives the load, refused scene names and the scene history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "game/modes/scene_change_sentinel.h"

namespace tc::test {
namespace {

// Sets up a loaded scene named "Start" and a fade sentinel with its overlay, and logs each scene
// load with the frame it happened in. RunFade plays a fade frame by frame and returns the
// opacities, which the tests compare with the logged loads. SceneExists is a global hook, so SetUp
// saves and replaces it and TearDown puts it back.
class SceneFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    savedExists = SceneChangeSentinel::SceneExists();
    SceneChangeSentinel::SceneExists() = [](std::string_view name) { return name != "Nowhere"; };
    world.SetSceneLoader([this](World& w, const std::string& name) {
      loads.push_back({name, frame});
      // A root named after its scene lets the tests see which scene's objects are present.
      w.CreateObject(name + " Root");
      return true;
    });
    // Loaded before the sentinel exists, so "Start Root" belongs to the scene that a later fade
    // must clear away. The log is then emptied to hold only loads caused by fades.
    world.LoadSceneNow("Start");
    loads.clear();
    world.BeginBatch();
    SceneObject* o = world.CreateObject("SceneChanger");
    sentinel = o->AddComponent<SceneChangeSentinel>();
    SceneObject* overlay = world.CreateObject("Overlay", o);
    group = overlay->AddComponent<UIGroup>();
    image = overlay->AddComponent<Image>();
    sentinel->grp = group;
    sentinel->shiftScreen = image;
    world.EndBatch();
  }
  void TearDown() override {
    SceneChangeSentinel::SceneExists() = savedExists;
    Time::timeScale = 1;
  }
  // Runs frames until the fade is over, recording the overlay's opacity after each.
  std::vector<float> RunFade(int limit = 2000) {
    // The opacity before the first frame goes in first, so seen[i] is the value after i frames.
    // The limit ends the loop if a fade never finishes; it is compared with the fixture's running
    // frame count, which the caller resets between fades.
    std::vector<float> seen{group->alpha};
    while (sentinel->Fading() && frame < limit) {
      ++frame;
      world.RunFrame(Time::kHeadlessFrameTime);
      seen.push_back(group->alpha);
    }
    return seen;
  }

  struct Load {
    std::string name;
    int frame;
  };
  std::function<bool(std::string_view)> savedExists;
  World world;
  SceneChangeSentinel* sentinel = nullptr;
  UIGroup* group = nullptr;
  Image* image = nullptr;
  std::vector<Load> loads;
  // Counts only frames run by RunFade and is raised before each one, so a load during the
  // hundredth frame is logged as 100.
  int frame = 0;
};

TEST_F(SceneFadeTest, EachPhaseTakesAHundredStepsPerUnitOfShiftTime) {
  struct Case {
    float shiftTime;
    int steps;
  };
  for (Case c : {Case{1, 100}, Case{2, 200}}) {
    SCOPED_TRACE(c.shiftTime);
    sentinel->shiftTime = c.shiftTime;
    loads.clear();
    frame = 0;
    sentinel->LoadScene("Next");
    const std::vector<float> seen = RunFade();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "Next");
    // One step a frame: the cover phase shows 0, 1/steps, ... up to the last value below 1.
    const int loadFrame = loads[0].frame;
    EXPECT_EQ(loadFrame, c.steps) << "the load comes after the cover phase's last step";
    for (int i = 0; i < c.steps; ++i)
      EXPECT_NEAR(seen[static_cast<size_t>(i)], static_cast<float>(i) / static_cast<float>(c.steps), 1e-4) << i;
    EXPECT_LT(seen[static_cast<size_t>(c.steps - 1)], 1.0f);
    // The next scene runs its first frames fully covered (its builders are still laying the
    // view), then the uncover phase starts from full cover.
    const size_t held = static_cast<size_t>(SceneChangeSentinel::kCoveredFrames);
    // One value comes from the load frame itself and one from each held frame, hence the inclusive
    // bound.
    for (size_t i = 0; i <= held; ++i) EXPECT_FLOAT_EQ(seen[static_cast<size_t>(c.steps) + i], 1.0f) << i;
    EXPECT_NEAR(seen[static_cast<size_t>(c.steps) + held + 1], 1.0f - 1.0f / static_cast<float>(c.steps), 1e-4);
    // With 100 steps there are 100 rising values, 1 + held at full cover and 100 falling ones down
    // to 0, which makes 201 + held.
    EXPECT_EQ(seen.size(), static_cast<size_t>(2 * c.steps + 1) + held);
    EXPECT_FLOAT_EQ(seen.back(), 0.0f);
  }
}

// The fade must advance by frames and not by game time, or RunFade would stop at its limit with
// nothing loaded. The time scale must be back at 1 afterwards.
TEST_F(SceneFadeTest, AFadeBegunWithTimeFrozenCompletesAndTheNextSceneRuns) {
  Time::timeScale = 0;
  sentinel->LoadScene("Next");
  RunFade();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(sentinel->Fading());
  EXPECT_EQ(world.sceneName(), "Next");
  const double before = Time::time;
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_GT(Time::time, before) << "game time runs in the new scene";
}

TEST_F(SceneFadeTest, TheSentinelAndItsOverlaySurviveTheLoadAndBlockPressesWhileFading) {
  sentinel->LoadScene("Next");
  // Presses are blocked as soon as LoadScene returns, before any frame has run.
  EXPECT_TRUE(group->blocksRaycasts);
  RunFade();
  EXPECT_EQ(SceneChangeSentinel::instance.Get(), sentinel);
  EXPECT_NE(world.FindRoot("SceneChanger"), nullptr);
  EXPECT_EQ(world.FindRoot("Start Root"), nullptr) << "the old scene is gone";
  EXPECT_NE(world.FindRoot("Next Root"), nullptr);
  EXPECT_FALSE(group->blocksRaycasts);
  // The history opens with the scene that was already loaded when the sentinel was created.
  EXPECT_EQ(sentinel->scenes, (std::vector<std::string>{"Start", "Next"}));
}

TEST_F(SceneFadeTest, ASecondSentinelRemovesItselfAndAnUnknownSceneIsRefused) {
  // Lets the first sentinel establish itself, so that the copy is the one to go.
  world.RunFrame(Time::kHeadlessFrameTime);
  world.CreateObject("Copy")->AddComponent<SceneChangeSentinel>();
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_EQ(world.FindRoot("Copy"), nullptr);
  EXPECT_EQ(SceneChangeSentinel::instance.Get(), sentinel);

  LogCapture log;
  sentinel->LoadScene("Nowhere");
  EXPECT_FALSE(sentinel->Fading());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene named 'Nowhere'"));
  // Gives a fade wrongly begun up to 10 frames to show itself as a load.
  RunFade(10);
  EXPECT_TRUE(loads.empty());
}

TEST_F(SceneFadeTest, ChangeSceneGoesThroughTheSentinel) {
  ChangeScene("Next");
  EXPECT_TRUE(sentinel->Fading());
  EXPECT_TRUE(world.pendingScene().empty()) << "nothing loads before the screen is covered";
  RunFade();
  EXPECT_EQ(world.sceneName(), "Next");
}

}  // namespace
}  // namespace tc::test
