// The main menu: where play leads on a fresh and a played save, the area locks, the stage cards'
// locks, the choice the campaign carries into the run, and the outward links.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/open_link.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/menu/game_selector.h"
#include "game/menu/main_menu_master.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/modes/scene_entry.h"
#include "game/save/data_save_sentinel.h"

namespace tc::test {
namespace {

// Six entries for five stages: index 0 is the area's endless run, and 1 to 5 are the campaign
// stages, so a stage's number is also its index. None starts out completed.
std::vector<StageData> FiveStages(Area area) {
  std::vector<StageData> s;
  for (int i = 0; i <= 5; ++i) s.push_back({"stage", area, i, {}, 100, false});
  return s;
}

// A complete menu with its save and campaign, one lock for each of the two later areas and five
// stage cards. Requested scenes are only noted, so a test presses an entry and reads where it
// would lead. The areas are Swamp, Mountain and City, passed to the menu as 0, 1 and 2.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Services::SetSettings(&store);
    savedExists = SceneChangeSentinel::SceneExists();
    // The hook looks into `scenes` on each call, so a test can take a scene away after the menu is
    // built.
    SceneChangeSentinel::SceneExists() = [this](std::string_view n) { return scenes.count(std::string(n)) > 0; };
    world.SetSceneLoader([](World&, const std::string&) { return true; });
    world.BeginBatch();
    save = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    campaign = world.CreateObject("Campaign")->AddComponent<CampaignSentinel>();
    campaign->swampStages = FiveStages(Area::Swamp);
    campaign->mountainStages = FiveStages(Area::Mountain);
    campaign->cityStages = FiveStages(Area::City);
    SceneObject* m = world.CreateObject("Menu");
    menu = m->AddComponent<MainMenuMaster>();
    selector = m->AddComponent<GameSelector>();
    // The chained assignment keeps a plain pointer for the checks along with the reference the
    // selector works with.
    selector->mountainBlocker = mountainLock = world.CreateObject("MountainLock");
    selector->cityBlocker = cityLock = world.CreateObject("CityLock");
    for (int i = 0; i < 5; ++i) {
      // Button and lock at index i belong to stage i + 1, as the endless run at index 0 has no
      // card.
      menu->stageButtons.push_back(world.CreateObject("Stage")->AddComponent<Button>());
      menu->stageLocks.push_back(world.CreateObject("Lock"));
    }
    world.EndBatch();
    world.RunFrame(Time::kHeadlessFrameTime);
  }
  void TearDown() override {
    SceneChangeSentinel::SceneExists() = savedExists;
    Services::SetSettings(nullptr);
  }
  // Marks stages 1 up to `stages` and leaves the endless entry alone. It only sets the flags, so a
  // test that wants fewer stages has to clear them first, and more than five would run past the
  // end of the list.
  void Complete(Area area, int stages) {
    for (int i = 1; i <= stages; ++i) (*campaign->Stages(area))[static_cast<size_t>(i)].completed = true;
  }

  std::set<std::string> scenes{"Entrance", "Upgrades", "Endless"};
  std::function<bool(std::string_view)> savedExists;
  MemorySettingsStore store;
  World world;
  DataSaveSentinel* save = nullptr;
  CampaignSentinel* campaign = nullptr;
  MainMenuMaster* menu = nullptr;
  GameSelector* selector = nullptr;
  SceneObject* mountainLock = nullptr;
  SceneObject* cityLock = nullptr;
};

TEST_F(MenuTest, TheFirstPlayOnAFreshSaveGoesToTheRunAndEveryLaterOneToTheShop) {
  ASSERT_FALSE(save->tutorialPlayed);
  menu->LevelSelect();
  EXPECT_EQ(world.pendingScene(), "Endless");
  EXPECT_TRUE(save->tutorialPlayed);
  EXPECT_EQ(store.GetInt("tutorial", 0), 1) << "the first play is saved at once";
  // No frame runs in between, so each request simply replaces the pending one. Two rounds show
  // that the shop remains the answer and that the two targets do not alternate.
  for (int press = 0; press < 2; ++press) {
    menu->LevelSelect();
    EXPECT_EQ(world.pendingScene(), "Upgrades") << press;
  }
}

TEST_F(MenuTest, WithoutAShopScenePlayLeadsStraightToTheRun) {
  scenes.erase("Upgrades");
  // Uses up the first play beforehand. Otherwise the run would be the target anyway and the
  // missing shop would not be tested.
  save->PlayTutorial();
  menu->LevelSelect();
  EXPECT_EQ(world.pendingScene(), "Endless");
  menu->PlayEndless(1);
  EXPECT_EQ(world.pendingScene(), "Endless");
}

TEST_F(MenuTest, AnAreaLockFallsOnlyWhenTheAreaBeforeHasAllFiveStages) {
  struct Case {
    int swamp, mountain;
    bool mountainLocked, cityLocked;
  };
  // Five steps around both limits: four of five stages is not enough, and the fifth opens the next
  // area only. With 5 and 4, the mountain is open and the city still locked.
  for (Case c : {Case{0, 0, true, true}, Case{4, 0, true, true}, Case{5, 0, false, true}, Case{5, 4, false, true},
                 Case{5, 5, false, false}}) {
    SCOPED_TRACE(testing::Message() << "swamp " << c.swamp << ", mountain " << c.mountain);
    // Each case starts from nothing: the completion flags only ever get set by Complete, and the
    // locks are put back up so that LoadData has to take them down itself.
    for (Area a : {Area::Swamp, Area::Mountain})
      for (StageData& s : *campaign->Stages(a)) s.completed = false;
    mountainLock->SetActive(true);
    cityLock->SetActive(true);
    Complete(Area::Swamp, c.swamp);
    Complete(Area::Mountain, c.mountain);
    selector->LoadData();
    EXPECT_EQ(selector->GetStat(0), c.swamp);
    EXPECT_EQ(mountainLock->activeSelf(), c.mountainLocked);
    EXPECT_EQ(cityLock->activeSelf(), c.cityLocked);
    // The cards' own rule has to agree with the area lock: the first mountain stage is open
    // exactly when the mountain is.
    EXPECT_EQ(MainMenuMaster::StageOpen(1, 1), !c.mountainLocked);
  }
  // There is no fourth area, and -1 tells that apart from an area with nothing won. The maximum is
  // 5 although the list has six entries, because the endless one does not count.
  EXPECT_EQ(selector->GetStat(3), -1);
  EXPECT_EQ(selector->GetMaxStat(2), 5);
}

TEST_F(MenuTest, StageCardsOpenOneAfterAnotherAndALockedStageIsNotPlayed) {
  Complete(Area::Swamp, 2);
  // Area 0 is the swamp. This call is what brings the cards up to date, so it has to come after
  // the stages are completed.
  menu->SetCampaign(0);
  for (int i = 0; i < 5; ++i) {
    const bool open = i <= 2;  // stages 1 and 2 done, so 1 to 3 can be played
    EXPECT_EQ(menu->stageButtons[static_cast<size_t>(i)]->interactable, open) << i;
    EXPECT_EQ(menu->stageLocks[static_cast<size_t>(i)]->activeSelf(), !open) << i;
  }
  // Stage 4 is not done, so 5 is locked and no scene may be requested. Stage 3 is the furthest one
  // open. It leads to the shop first, while the chosen area and stage wait in the campaign for the
  // run.
  menu->PlayCampaign(5);
  EXPECT_TRUE(world.pendingScene().empty());
  menu->PlayCampaign(3);
  EXPECT_EQ(campaign->currentArea, Area::Swamp);
  EXPECT_EQ(campaign->currentCampaignStage, 3);
  EXPECT_EQ(world.pendingScene(), "Upgrades");
  menu->PlayEndless(2);
  EXPECT_EQ(campaign->currentArea, Area::City);
  // Stage 0 stands for the endless run and replaces the 3 left over from the campaign choice
  // before.
  EXPECT_EQ(campaign->currentCampaignStage, 0);
}

TEST_F(MenuTest, TheLinksOpenOnlyThroughTheCheckedOpener) {
  auto recorder = std::make_unique<RecordingOpenLink>();
  // The opener takes ownership of the recorder, so a plain pointer is kept for reading the result.
  // It is valid only until the Install(nullptr) at the end of the test.
  RecordingOpenLink* opened = recorder.get();
  OpenLink::Install(std::move(recorder));
  auto links = std::make_unique<OutLinks>();
  links->rateUsLink = "https://example.org/rate";
  // The one address that is not a web link. It is pressed between two good ones, and the list
  // below has to close up without it.
  links->moreGamesLink = "javascript:alert(1)";
  links->privacyPolicyLink = "https://example.org/privacy";
  menu->links = AssetRef<OutLinks>(links.get());
  menu->RateUs();
  menu->MoreGames();
  menu->PrivacyPolicy();
  EXPECT_EQ(opened->opened, (std::vector<std::string>{"https://example.org/rate", "https://example.org/privacy"}));
  // `links` is a local while the menu outlives this test body, so the reference is cleared before
  // the record goes.
  menu->links = AssetRef<OutLinks>();
  OpenLink::Install(nullptr);
}

TEST_F(MenuTest, HiddenEntriesForScenesTheGameDoesNotHave) {
  world.BeginBatch();
  SceneObject* arena = world.CreateObject("Arena");
  // The scene name is set inside the batch, because the entry decides at EndBatch whether to show
  // itself. The checks follow with no frame in between.
  arena->AddComponent<SceneEntry>()->sceneName = "Arena";
  SceneObject* shop = world.CreateObject("Shop");
  shop->AddComponent<SceneEntry>()->sceneName = "Upgrades";
  world.EndBatch();
  EXPECT_FALSE(arena->activeSelf());
  EXPECT_TRUE(shop->activeSelf());
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// Stands apart from the fixture, because the campaign's request has to be set before the menu
// starts, and the fixture has already run its first frame by the time a test begins.
TEST(MenuFromARun, TheRunsCampaignButtonOpensTheMenuOnThatAreasCampaignPage) {
  Time::Reset();
  MemorySettingsStore store;
  Services::SetSettings(&store);
  World world;
  world.BeginBatch();
  world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
  auto* campaign = world.CreateObject("Campaign")->AddComponent<CampaignSentinel>();
  campaign->swampStages = FiveStages(Area::Swamp);
  campaign->mountainStages = FiveStages(Area::Mountain);
  campaign->cityStages = FiveStages(Area::City);
  // The run leaves its wish in the campaign sentinel: a flag and the area. The menu reads both as
  // it starts, makes that area the current one and drops the flag, so the next visit shows the
  // title again.
  campaign->openCampaign = true;
  campaign->openAreaTarget = Area::Mountain;
  SceneObject* pages = world.CreateObject("Pages");
  SceneObject* title = world.CreateObject("Menu", pages);
  SceneObject* stages = world.CreateObject("Campaign", pages);
  auto* menu = world.CreateObject("MenuMaster")->AddComponent<MainMenuMaster>();
  menu->pages = pages;
  world.EndBatch();
  // Only the title page is active before the first frame, so the switch seen afterwards must be
  // the menu's own work.
  stages->SetActive(false);
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_TRUE(stages->activeSelf());
  EXPECT_FALSE(title->activeSelf());
  EXPECT_EQ(campaign->currentArea, Area::Mountain);
  EXPECT_FALSE(campaign->openCampaign) << "only the one visit opens there";
  Services::SetSettings(nullptr);
}

}  // namespace
}  // namespace tc::test
