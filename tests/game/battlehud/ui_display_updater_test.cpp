// The run's readouts: score and the best climbing together, campaign stages, time and credits,
// the portrait, and the warnings when the run master or the hero is missing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battlehud/ui_display_updater.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/modes/game_master.h"
#include "game/save/data_save_sentinel.h"
#include "hud_fixture.h"

namespace tc::test {
namespace {

// Runs a UIDisplayUpdater over a miniature HUD and compares its texts, visibility and portrait
// with the run's state. The stored best and the equipped item come from the save object and the
// icon from the catalogue, both made in SetUp(); distance, time and credits come from the
// GameMaster that Master() adds. Readouts() builds the widgets, and the frames after it fill them.
// The catalogue and the run master have static instances that outlive a test's world, so
// TearDown() resets them.
class ReadoutTest : public ::testing::Test, public HudFixture {
 protected:
  void SetUp() override {
    Services::SetSettings(&store);
    RegisterRenderAssets(TC_CONTENT_DIR);
    world.BeginBatch();
    auto* save = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    // The item name links the parts: the save equips dilo_head, the catalogue entry carries the
    // same upgradeName, and its icon is what the portrait must show.
    save->equippedItems = {{"head", "dilo_head"}};
    save->highs = {{"endless", 120, 0}};
    world.EndBatch();
    head.upgradeName = "dilo_head";
    head.itemIcon = AssetRef<Sprite>(SpriteLibrary::Find("catalog_icons/dilo_head"));
    // Stops the test when the content lacks the icon; with an empty one the portrait test could
    // compare null with null and pass.
    ASSERT_TRUE(head.itemIcon);
    world.BeginBatch();
    auto* catalogue = world.CreateObject("Catalogue")->AddComponent<DataStorageSentinel>();
    catalogue->upgrades = {AssetRef<UpgradeData>(&head)};
    world.EndBatch();
    tracker = world.CreateObject("Tracker");
  }
  void TearDown() override {
    // The save object is destroyed, and the flush completes that, while the settings store is
    // still registered.
    world.Destroy(world.FindRoot("Save"));
    world.FlushDestroyed();
    DataStorageSentinel::instance.Reset();
    GameMaster::instance.Reset();
    Services::SetSettings(nullptr);
  }

  GameMaster* Master(bool campaign = false) {
    auto* m = world.CreateObject("GameMaster")->AddComponent<GameMaster>();
    m->trackerPosition = tracker;
    m->campaignMode = campaign;
    return m;
  }
  UIDisplayUpdater* Readouts() {
    auto* hud = Panel("Hud", {1280, 720});
    auto* u = hud->AddComponent<UIDisplayUpdater>();
    auto* scoreBox = Panel("Score", {200, 40}, hud);
    u->score = scoreBox;
    // A sibling of the score box and not its child, so hiding the box does not hide it and the
    // updater has to switch both.
    u->scoreCaption = Panel("ScoreLabel", {200, 20}, hud);
    u->scoreText = scoreBox->AddComponent<Text>();
    u->highScoreText = Panel("Best", {200, 40}, hud)->AddComponent<Text>();
    u->timeText = Panel("Time", {200, 40}, hud)->AddComponent<Text>();
    u->creditsText = Panel("Credits", {200, 40}, hud)->AddComponent<Text>();
    u->face = Panel("Face", {80, 80}, hud)->AddComponent<Image>();
    return u;
  }

  MemorySettingsStore store;
  UpgradeData head;
  SceneObject* tracker = nullptr;
};

TEST_F(ReadoutTest, InAnEndlessRunTheBestClimbsWithTheScoreOnceItPassesTheStoredOne) {
  Master();
  auto* u = Readouts();
  Frames(1);
  EXPECT_EQ(u->highScoreText->text, "120");
  EXPECT_TRUE(u->score->activeSelf() && u->scoreCaption->activeSelf()) << "an endless run shows its score";
  EXPECT_EQ(u->player.Get(), hero) << "found by the name Player";
  // The stored best is 120. At 11 the score is 110, still under it; 12.34 gives 123.4, shown
  // rounded as 123, and from there the best equals the score.
  for (float x : {5.0f, 11.0f, 12.34f, 20.0f}) {  // score = distance x 10
    tracker->SetPosition({x, 0, 0});
    Frames(1);
    int shown = static_cast<int>(std::lround(x * 10));
    EXPECT_EQ(u->scoreText->text, std::to_string(shown));
    EXPECT_EQ(u->highScoreText->text, std::to_string(std::max(shown, 120))) << "at distance " << x;
  }
  tracker->SetPosition({3, 0, 0});
  Frames(1);
  EXPECT_EQ(u->scoreText->text, "200") << "walking back keeps the furthest distance's score";
  EXPECT_EQ(u->highScoreText->text, "200") << "the best on screen never falls back";
  EXPECT_EQ(DataSaveSentinel::instance->highsD.at("endless")->data, 120) << "the stored best is not touched";
}

TEST_F(ReadoutTest, TimeAndCreditsFollowTheRun) {
  auto* m = Master();
  auto* u = Readouts();
  Frames(1);
  m->gameTime = 75.5f;
  m->credits = 42;
  world.RunFrame(0);  // a frame with no game time keeps the set time
  EXPECT_EQ(u->creditsText->text, "42");
  // 75 s is 1 minute 15. Only the first five characters are compared, which leaves the digits of
  // the fraction open.
  EXPECT_EQ(u->timeText->text.substr(0, 5), "1:15.");
}

TEST_F(ReadoutTest, ACampaignStageHidesTheScoreAndLeavesBothReadoutsAlone) {
  auto* m = Master(true);
  auto* u = Readouts();
  Frames(1);
  EXPECT_FALSE(u->score->activeSelf());
  EXPECT_FALSE(u->scoreCaption->activeSelf()) << "the caption goes with the readout";
  m->gameType = GameType::Campaign;
  u->scoreText->SetText("untouched");
  // 50 units would be worth 500 points, more than the stored 120, so an updater still at work
  // would change both texts.
  tracker->SetPosition({50, 0, 0});
  Frames(3);
  EXPECT_EQ(u->scoreText->text, "untouched");
  EXPECT_EQ(u->highScoreText->text, "120");
}

TEST_F(ReadoutTest, ThePortraitIsTheEquippedHeadsIcon) {
  Master();
  auto* u = Readouts();
  Frames(1);
  EXPECT_EQ(u->face->sprite.Get(), head.itemIcon.Get());
}

TEST_F(ReadoutTest, WithoutARunMasterOrAHeroItWarnsAndWritesNothingAfterwards) {
  // The hero has to be gone before the readouts exist, or the lookup by name would find it.
  world.Destroy(&hero->object());
  world.FlushDestroyed();
  LogCapture log;
  auto* u = Readouts();
  u->scoreText->SetText("-");
  Frames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Primary overseer not present")) << log.Text();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot find Player")) << log.Text();
  EXPECT_EQ(u->scoreText->text, "-");
  EXPECT_EQ(u->highScoreText->text, "120") << "the stored best is still shown";
}

}  // namespace
}  // namespace tc::test
