// The settings panel: changes kept in the settings store at once, and resetting progress back to
// a first launch (the credits too) while the settings stay.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/player_settings.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/campaign/mission_sentinel.h"
#include "game/menu/settings_panel.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc::test {
namespace {

// The panel with the two places progress lives in, the loaded objects and the settings store, so a
// test can check that a change reaches both. The player settings are static, hence they go back to
// their defaults before and after each test.
class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Services::SetSettings(&store);
    PlayerSettings::Current() = PlayerSettings{};
    lists = std::make_unique<SaveStoreLists>();
    // These lists hold the values of a first launch, and a reset has to return to them. The second
    // upgrade starts at -1 and not at 0, so clearing everything to zero would not do.
    lists->currencies = {{"credits", 0, 0}};
    lists->upgrades = {{"rex_head", 0, 5}, {"dilo_head", -1, 5}};
    lists->equippedItems = {{"head", "rex_head"}};
    lists->highs = {{"endless", 0, 0}};
    world.SetSceneLoader([](World&, const std::string&) { return true; });
    world.BeginBatch();
    save = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    // The save refers to the lists without owning them, so the fixture keeps them alive.
    save->lists = AssetRef<SaveStoreLists>(lists.get());
    campaign = world.CreateObject("Campaign")->AddComponent<CampaignSentinel>();
    campaign->swampStages = {{"endless", Area::Swamp, 0, {}, 0, false}, {"one", Area::Swamp, 1, {}, 100, false}};
    panel = world.CreateObject("Settings")->AddComponent<SettingsPanel>();
    world.EndBatch();
    world.RunFrame(Time::kHeadlessFrameTime);
  }
  void TearDown() override {
    PlayerSettings::Current() = PlayerSettings{};
    Services::SetSettings(nullptr);
  }

  MemorySettingsStore store;
  std::unique_ptr<SaveStoreLists> lists;
  World world;
  DataSaveSentinel* save = nullptr;
  CampaignSentinel* campaign = nullptr;
  SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, EveryChangeIsKeptAtOnceAndVolumesStayWithinBounds) {
  int raised = 0;
  PlayerSettings::OnChanged().Add(*panel, [&] { ++raised; });
  // Volumes are chosen by index: 0 is master, 1 music, 2 effects. One press moves by 10.
  panel->VolumeDown(1);
  panel->VolumeUp(0);  // already at 100
  panel->ToggleAds();
  panel->ToggleReducedMotion();
  panel->CycleTouchControls();
  EXPECT_EQ(store.GetInt("settings.musicVolume", -1), 70);
  EXPECT_EQ(store.GetInt("settings.masterVolume", -1), 100);
  EXPECT_EQ(store.GetInt("settings.ads", -1), 0);
  EXPECT_EQ(store.GetInt("settings.reducedMotion", -1), 1);
  EXPECT_EQ(store.GetInt("settings.touchControls", -1), 1) << "auto, then always shown";
  // Five calls give five notices. The volume that was already at its limit counts too, although
  // its value stayed the same.
  EXPECT_EQ(raised, 5) << "each change is applied at once";
  // Twelve presses of 10 ask for 120, more than the whole range, so the volume has to stop at 0
  // and not go below.
  for (int i = 0; i < 12; ++i) panel->VolumeDown(2);
  EXPECT_EQ(PlayerSettings::Current().effectsVolume, 0);
}

TEST_F(SettingsPanelTest, ResetPutsProgressBackToAFirstLaunchAndKeepsTheSettings) {
  // From here on each kind of progress is moved away from its start value, so that a reset which
  // forgets one of them shows up below.
  save->AddCurrency("credits", 900);
  save->AddUpgrade("dilo_head", 1);
  save->EquipItem("head", "dilo_head");
  save->SetHigh("endless", 4200);
  save->PlayTutorial();
  (*campaign->Stages(Area::Swamp))[1].completed = true;
  // Completion is kept twice, in the campaign's stage list, set on the line above, and in the
  // save. Clearing only one would let the other bring it back.
  save->CompleteCampaign(0, 1);
  world.BeginBatch();
  auto* missions = world.CreateObject("Missions")->AddComponent<MissionSentinel>();
  MissionData run;
  run.missionType = MissionType::Distance;
  run.missionBaseCount = 100;
  missions->missionPool = {run};
  world.EndBatch();
  // The mission's progress is likewise set both in the live object and under its stored key.
  missions->lastData[0].missionProgress = 60;
  store.SetInt("mission.0.progress", 6000);
  // One setting is changed as well, from 100 to 90, to show that the reset leaves it alone.
  panel->VolumeDown(0);

  panel->AskReset();
  panel->ConfirmReset();

  EXPECT_EQ(save->currencyD["credits"]->data, 0) << "the credits go too, not only the stored keys";
  // The fallback values are chosen to differ from the expected ones, here -1 against 0, so a key
  // that was merely deleted does not pass for one written back.
  EXPECT_EQ(store.GetInt("credits", -1), 0);
  EXPECT_EQ(store.GetInt("dilo_head", 99), -1);
  EXPECT_EQ(store.GetString("head", ""), "rex_head");
  EXPECT_EQ(store.GetInt("endless", -1), 0);
  EXPECT_FALSE(save->tutorialPlayed);
  EXPECT_FALSE(campaign->GetStageCompletion(Area::Swamp, 1));
  EXPECT_FALSE(save->GetCampaignCompletion(0, 1)) << "nor does the saved completion come back at the next launch";
  EXPECT_FLOAT_EQ(missions->lastData[0].missionProgress, 0) << "the missions start again too";
  EXPECT_EQ(store.GetInt("settings.masterVolume", -1), 90) << "settings are not progress";
  // The scene asked for is the one already running, so the menu is loaded afresh and nothing on
  // screen is left from the old progress.
  EXPECT_EQ(world.pendingScene(), world.sceneName()) << "the menu opens again on the fresh progress";
}

TEST_F(SettingsPanelTest, NoResetWhereItIsNotOffered) {
  panel->allowReset = false;
  save->AddCurrency("credits", 900);
  panel->AskReset();
  // Both steps are called as if the buttons were still there, so the refusal has to come from the
  // panel and not only from a hidden entry.
  panel->ConfirmReset();
  EXPECT_EQ(store.GetInt("credits", -1), 900);
}

}  // namespace
}  // namespace tc::test
