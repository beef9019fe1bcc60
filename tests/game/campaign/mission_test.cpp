// Endless runs' missions: progress adding up over runs and launches, a finished mission paying
// once and giving its place to a harder one, and the rows counting up from before to after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/campaign/mission_display.h"
#include "game/campaign/mission_sentinel.h"
#include "game/modes/game_master.h"
#include "game/save/data_save_sentinel.h"

namespace tc::test {
namespace {

// Checks the missions in three ways. Some tests pass a hand-filled GameMaster straight to
// MissionSentinel, others play whole runs through MissionLaunch, and the row tests drive the
// display frame by frame. Kind builds the mission data they share. Progress flows from a run's
// values into lastData, from there into the credits, and through the settings store into the next
// launch. The store is reached by a global pointer in Services, so a test that sets it must do so
// before making its objects and clear it before the store goes away.
MissionData Kind(MissionType type, float base, float reward, EnemyType killType = EnemyType::Any, std::string name = "") {
  MissionData m;
  m.missionType = type;
  m.missionBaseCount = base;
  m.missionReward = reward;
  m.killType = killType;
  m.killName = std::move(name);
  return m;
}

TEST(MissionProgress, ARunAddsItsValueAndAFinishedMissionStaysFinished) {
  World world;
  GameMaster* run = world.CreateObject("GameMaster")->AddComponent<GameMaster>();
  run->ReportKill(true, 0, EnemyType::Boss, "rival rex");
  run->ReportKill(true, 0, EnemyType::Guard, "rifle guard");
  run->distanceRan = 250;
  MissionData distance = Kind(MissionType::Distance, 500, 100);
  // Earlier runs left 300 of 500. This run's 250 brings it to 550, which passes the target, and
  // the surplus is kept rather than cut off at 500.
  distance.missionProgress = 300;
  MissionSentinel::UpdateMission(distance, *run);
  EXPECT_FLOAT_EQ(distance.missionProgress, 550);
  EXPECT_TRUE(distance.complete);
  // The guard reported above differs from this mission in both type and name, so one of the two
  // kills counts: 1 of 2.
  MissionData rex = Kind(MissionType::Kill, 2, 100, EnemyType::Boss, "rival rex");
  MissionSentinel::UpdateMission(rex, *run);
  EXPECT_FLOAT_EQ(rex.missionProgress, 1) << "only reports of that name";
  EXPECT_FALSE(rex.complete);
  // The finished mission is updated again by a run that adds nothing.
  run->distanceRan = 0;
  MissionSentinel::UpdateMission(distance, *run);
  EXPECT_TRUE(distance.complete) << "never cleared by a run";
}

// One launch: save store and missions over a store that outlives it.
class MissionLaunch {
 public:
  // The store is set first, so that the components find it when they start. The currencies and the
  // pool are filled in before the batch ends, because the missions are picked from the pool by the
  // time this constructor returns.
  explicit MissionLaunch(SettingsStore& store) {
    Services::SetSettings(&store);
    world.BeginBatch();
    save = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    save->currencies = {{"credits", 0, 0}};
    missions = world.CreateObject("Missions")->AddComponent<MissionSentinel>();
    // The pool has four kinds for three places. Distance, Time and Kill take them in this order,
    // which the tests rely on by index, and Score waits as the first replacement.
    missions->missionPool = {Kind(MissionType::Distance, 100, 50), Kind(MissionType::Time, 60, 40),
                             Kind(MissionType::Kill, 10, 30), Kind(MissionType::Score, 1000, 20)};
    world.EndBatch();
  }
  // This body runs before the members are destroyed, so the world is torn down with no store set.
  // The store belongs to the caller, and the global pointer must not outlast it.
  ~MissionLaunch() { Services::SetSettings(nullptr); }
  // An endless run that ended with these values, counted by the sentinel's own frame.
  void Run(float distance, float time) {
    // The previous run has to be gone before the next is made. Destroying only marks it, and the
    // frame that follows removes it.
    if (GameMaster* last = GameMaster::instance.Get()) world.Destroy(&last->object());
    world.RunFrame(Time::kHeadlessFrameTime);
    world.BeginBatch();
    GameMaster* run = world.CreateObject("GameMaster")->AddComponent<GameMaster>();
    world.EndBatch();
    world.RunFrame(Time::kHeadlessFrameTime);
    // The values are set together with the flag, between two frames: the sentinel reads them in
    // the next frame, when it counts the run.
    run->gameIsOver = true;
    run->distanceRan = distance;
    run->gameTime = time;
    world.RunFrame(Time::kHeadlessFrameTime);
  }
  int Credits() const { return save->currencyD.at("credits")->data; }

  // Owns the objects that the two pointers below refer to, so they are valid only as long as this
  // launch.
  World world;
  DataSaveSentinel* save = nullptr;
  MissionSentinel* missions = nullptr;
};

TEST(MissionProgress, AFinishedMissionPaysOnceAndGivesItsPlaceToAHarderOneAcrossLaunches) {
  // Declared outside the block below. The first launch is destroyed at the closing brace, so the
  // second can know only what went through this store.
  MemorySettingsStore store;
  {
    MissionLaunch game(store);
    ASSERT_EQ(game.missions->lastData.size(), 3u);
    // This makes 60 of 100 in distance and 20 of 60 in time: nothing is finished, so nothing is
    // paid.
    game.Run(60, 20);
    EXPECT_FLOAT_EQ(game.missions->lastData[0].missionProgress, 60);
    EXPECT_EQ(game.missions->lastRewardsPaid, 0);
    game.Run(45.5f, 50);  // distance 105.5 of 100, time 70 of 60
    EXPECT_TRUE(game.missions->lastData[0].complete);
    EXPECT_FLOAT_EQ(game.missions->prevData[0].missionProgress, 60) << "before the run";
    // The one run finished both the distance and the time mission. The sum covers that run alone,
    // and the credits started at 0.
    EXPECT_EQ(game.missions->lastRewardsPaid, 50 + 40);
    EXPECT_EQ(game.Credits(), 90);
  }
  MissionLaunch later(store);
  EXPECT_TRUE(later.missions->lastData[0].complete) << "kept, with its progress";
  EXPECT_FLOAT_EQ(later.missions->lastData[0].missionProgress, 105.5f);
  // A finished mission keeps its place until another run is counted, so the replacement shows only
  // after this call.
  later.Run(10, 0);
  EXPECT_EQ(later.missions->lastRewardsPaid, 0) << "a finished mission pays once";
  EXPECT_EQ(later.Credits(), 90);
  // Score starts from a target of 1000 and a reward of 20. At tier 2 both are doubled, to 2000 and
  // 40.
  const MissionData& next = later.missions->lastData[0];
  EXPECT_EQ(next.missionType, MissionType::Score) << "the next kind takes the place";
  EXPECT_EQ(next.missionTier, 2);
  EXPECT_FLOAT_EQ(next.Target(), 2000);
  EXPECT_FLOAT_EQ(next.missionReward, 40);
  EXPECT_FALSE(later.missions->lastData[2].complete);
  EXPECT_FLOAT_EQ(later.missions->lastData[2].missionProgress, 0) << "no kills in any run";
  // This world has no campaign stage, so there is no temporary mission to hand out.
  EXPECT_EQ(later.missions->GetTempData(0), nullptr);
}

TEST(MissionProgress, AStageRunCountsForNoMission) {
  MemorySettingsStore store;
  MissionLaunch game(store);
  game.world.BeginBatch();
  GameMaster* run = game.world.CreateObject("GameMaster")->AddComponent<GameMaster>();
  game.world.EndBatch();
  game.world.RunFrame(Time::kHeadlessFrameTime);
  run->campaignMode = true;
  run->gameIsOver = true;
  // Five times the first mission's target of 100, so progress would show at once if the stage run
  // were counted.
  run->distanceRan = 500;
  game.world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_FALSE(game.missions->Counted(run));
  EXPECT_FLOAT_EQ(game.missions->lastData[0].missionProgress, 0);
}

// A row wired by hand to its two texts and its bar, with no sentinel behind it. The tests pass it
// the mission data from before and after a run.
class RowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time is shared by all tests, so it is reset before the row's delay is measured.
    Time::Reset();
    SceneObject* o = world.CreateObject("Row");
    row = o->AddComponent<MissionDisplay>();
    row->missionProgress = progress = world.CreateObject("Progress", o)->AddComponent<Text>();
    row->missionReward = reward = world.CreateObject("Reward", o)->AddComponent<Text>();
    row->barFill = bar = world.CreateObject("Bar", o)->AddComponent<Image>();
    world.RunFrame(Time::kHeadlessFrameTime);
  }
  // Runs 60 frames a second and records the text after each. Adding 0.5 rounds to the nearest
  // frame: 1.1 seconds gives 66 even if the float product falls just under it.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) {
      world.RunFrame(Time::kHeadlessFrameTime);
      shown.push_back(progress->text);
    }
  }
  World world;
  MissionDisplay* row = nullptr;
  Text* progress = nullptr;
  Text* reward = nullptr;
  Image* bar = nullptr;
  std::vector<std::string> shown;
};

TEST_F(RowTest, CountsUpInWholeNumbersAfterItsDelayAndEndsAtTheNewProgress) {
  MissionData before = Kind(MissionType::Kill, 10, 30), after = before;
  // Set after the copy above, so that both keep the same target and reward. The bar has to go from
  // 3/10 to 7/10.
  before.missionProgress = 3;
  after.missionProgress = 7;
  row->LerpFillDisplay(&before, &after);
  EXPECT_EQ(progress->text, "3/10");
  Seconds(1.1f);
  EXPECT_EQ(progress->text, "3/10") << "still waiting";
  EXPECT_NEAR(bar->FillAmount(), 0.3f, 1e-5);
  // Now 1.6 seconds after the call, the bar must be strictly between its two ends.
  Seconds(0.5f);
  EXPECT_GT(bar->FillAmount(), 0.3f);
  EXPECT_LT(bar->FillAmount(), 0.7f) << "counting, not jumped";
  Seconds(1);
  EXPECT_EQ(progress->text, "7/10");
  EXPECT_NEAR(bar->FillAmount(), 0.7f, 1e-5);
  EXPECT_FALSE(row->animating());
  // Looks at every frame so far, since a fraction such as 4.6/10 could show only in the middle of
  // the count.
  for (const std::string& s : shown) EXPECT_EQ(s.find('.'), std::string::npos) << s;
  EXPECT_EQ(reward->color, (Color{0.5f, 0.5f, 0.5f, 1})) << "not earned: grey";
}

TEST_F(RowTest, PassingTheTargetEndsWithAFullBarAndAGreenReward) {
  MissionData before = Kind(MissionType::Distance, 100, 50), after = before;
  before.missionProgress = 80;
  after.missionProgress = 130;
  // Set by hand, since no sentinel updates the mission here.
  after.complete = true;
  row->LerpFillDisplay(&before, &after);
  Seconds(3);
  EXPECT_EQ(progress->text, "130/100");
  // 130 of 100 would be a fill of 1.3. The bar stops at 1 while the text shows the full number.
  EXPECT_FLOAT_EQ(bar->FillAmount(), 1);
  EXPECT_EQ(reward->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(reward->text, "+50");
}

TEST(MissionRows, AtTheEndOfARunWithoutMissionsTheCardGoesToo) {
  // The tutorial's run has no missions: its results show no empty "Missions" card.
  World world;
  world.BeginBatch();
  GameMaster* run = world.CreateObject("GameMaster")->AddComponent<GameMaster>();
  // No MissionSentinel is made in this world, so the rows have nothing to show when the run ends.
  auto* displayer = world.CreateObject("Card")->AddComponent<MissionDisplayer>();
  for (int i = 0; i < 3; ++i)
    displayer->missionDisplays.push_back(world.CreateObject("Row", &displayer->object())->AddComponent<MissionDisplay>());
  world.EndBatch();
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_TRUE(displayer->object().activeSelf()) << "the run goes on";
  run->gameIsOver = true;
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_FALSE(displayer->object().activeSelf());
}

TEST(MissionRows, OutsideAStageTemporaryRowsHideAndDuringOneASpareRowHides) {
  MemorySettingsStore store;
  Services::SetSettings(&store);
  World world;
  world.BeginBatch();
  auto* campaign = world.CreateObject("Campaign")->AddComponent<CampaignSentinel>();
  // Stage 0 is the endless one without missions. Stage 1 has two, one fewer than the rows made
  // below.
  campaign->swampStages = {{"endless", Area::Swamp, 0, {}, 0, false},
                           {"one", Area::Swamp, 1, {Kind(MissionType::Distance, 5, 0), Kind(MissionType::Time, 5, 0)}, 10, false}};
  auto* displayer = world.CreateObject("Rows")->AddComponent<MissionDisplayer>();
  // There is no run in this world, so the rows change through the direct calls to DisplayTemp.
  displayer->showAtGameOver = false;
  std::vector<MissionDisplay*> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(world.CreateObject("Row", &displayer->object())->AddComponent<MissionDisplay>());
    displayer->missionDisplays.push_back(rows.back());
  }
  world.EndBatch();
  displayer->DisplayTemp();
  for (MissionDisplay* r : rows) EXPECT_FALSE(r->object().activeSelf());
  // Two missions fill the first two rows and the third is left over.
  campaign->currentCampaignStage = 1;
  displayer->DisplayTemp();
  EXPECT_TRUE(rows[0]->object().activeSelf());
  EXPECT_TRUE(rows[1]->object().activeSelf());
  EXPECT_FALSE(rows[2]->object().activeSelf());
  // The store lives on this test's stack. The checks above are all EXPECTs, so this line is
  // reached even when one of them fails.
  Services::SetSettings(nullptr);
}

}  // namespace
}  // namespace tc::test
