// The campaign: what each objective kind measures, the completion check that ends a stage in
// success, the reward paid on the first completion only (also after a restart on the same save),
// the area unlocks, which runs are stages, and the menu's stage cards and stage buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_assets.h"
#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/render/render_assets.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/campaign/mission_data.h"
#include "game/campaign/objective_bar.h"
#include "game/campaign/stage_selector.h"
#include "game/modes/game_master.h"
#include "game/save/data_save_sentinel.h"
#include "game/terrain/current_area.h"

namespace tc::test {
namespace {

// Checks the campaign from the measuring of one objective up to the menu marks that show a
// finished stage. Many tests build a Launch, which puts a save and a campaign in a world over a
// settings store held by the test. Its Run makes a fresh GameMaster, gives it a distance and calls
// the completion check, after which rewards, unlocks and saved flags are read back. A second
// Launch over the same store stands for a restart, so the first must be gone before it is made.
// Tests of a single part, such as a bar or a status, use a plain World instead.
MissionData Objective(MissionType type, float target, EnemyType killType = EnemyType::Any, std::string killName = "") {
  MissionData m;
  m.missionType = type;
  m.missionBaseCount = target;
  m.killType = killType;
  m.killName = std::move(killName);
  return m;
}

// Gives six entries so that the list index is the stage number. Entry 0 is the endless run, with
// no objectives and no reward; the others pay reward * i, so with a reward of 100 stage 3 pays
// 300.
std::vector<StageData> Area5(Area area, int reward, std::vector<MissionData> objectives) {
  std::vector<StageData> s;
  for (int i = 0; i <= 5; ++i) s.push_back({"stage", area, i, i == 0 ? std::vector<MissionData>{} : objectives, reward * i, false});
  return s;
}

// One launch of the game: a world with the save store and the campaign over a store that
// outlives it, so a second launch reads what the first one saved.
class Launch {
 public:
  // The store goes in before the save and the campaign are created, since they read it on
  // creation. It is held by address and must outlive the Launch.
  explicit Launch(SettingsStore& store, int stage = 0, Area area = Area::Swamp) {
    Services::SetSettings(&store);
    world.BeginBatch();
    save = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    // The currency the stage rewards are paid into and Credits reads. On a fresh store it starts
    // at 0, so the balance is the sum of the rewards paid.
    save->currencies = {{"credits", 0, 0}};
    // Configured before EndBatch, as the scene loader does: creation reads the saved completion.
    campaign = world.CreateObject("Campaign")->AddComponent<CampaignSentinel>();
    // Every stage asks for a distance of 50, so Run(60) completes whichever one is chosen. The
    // areas pay 100, 200 and 300 per stage number, so a mix-up of areas shows in the amount.
    campaign->swampStages = Area5(Area::Swamp, 100, {Objective(MissionType::Distance, 50)});
    campaign->mountainStages = Area5(Area::Mountain, 200, {Objective(MissionType::Distance, 50)});
    campaign->cityStages = Area5(Area::City, 300, {Objective(MissionType::Distance, 50)});
    world.EndBatch();
    // The choice has to be made before a GameMaster is created, because a run takes its
    // campaignMode from the stage chosen at that time.
    campaign->currentArea = area;
    campaign->currentCampaignStage = stage;
  }
  // This body runs before the members are destroyed, so the world is torn down with the store
  // already detached. The pointer is shared by the whole program: a Launch that ended while
  // another was alive would detach the other's store too.
  ~Launch() { Services::SetSettings(nullptr); }

  // A new run of the current stage that ran `distance` and was checked once.
  GameMaster* Run(float distance) {
    // The last run is found through the static instance. It is destroyed and a frame is run, so
    // that it is gone before the next master is made.
    if (GameMaster* last = GameMaster::instance.Get()) {
      world.Destroy(&last->object());
      world.RunFrame(Time::kHeadlessFrameTime);
    }
    world.BeginBatch();
    GameMaster* m = world.CreateObject("GameMaster")->AddComponent<GameMaster>();
    world.EndBatch();
    // The distance is set and checked with no frame in between, so the campaign sees exactly this
    // value. The returned master lasts only until the next Run, which destroys it.
    m->distanceRan = distance;
    campaign->CheckCompletion();
    return m;
  }
  // at() throws if the currency is missing, where operator[] would quietly add an empty entry.
  int Credits() const { return save->currencyD.at("credits")->data; }

  World world;
  DataSaveSentinel* save = nullptr;
  CampaignSentinel* campaign = nullptr;
};

TEST(MissionData, EachKindMeasuresItsValueAndANamedKillCountsOnlyThatNameWhateverItsType) {
  World world;
  GameMaster* run = world.CreateObject("GameMaster")->AddComponent<GameMaster>();
  run->ReportKill(true, 10, EnemyType::Guard, "rifle guard");
  run->ReportKill(true, 10, EnemyType::Guard, "rifle guard");
  run->ReportKill(true, 50, EnemyType::Boss, "rival rex");
  run->ReportKill(true, 5, EnemyType::Any, "building");
  run->ReportKill(false, 1, EnemyType::Pickup, "crate");  // scores, but is no kill
  // Set after the kills are reported, so that the points they bring do not shift the expected
  // score.
  run->score = 4200;
  run->distanceRan = 310;
  run->gameTime = 75.5f;
  // With type Any the name is not looked at and all four kills count. With another type, a name
  // decides alone: Guard with "rival rex" finds the kill reported as Boss, and Boss with
  // "building" finds the one reported as Any. Without a name the type decides, giving the two
  // guards.
  const struct {
    const char* what;
    MissionData objective;
    float measured;
  } cases[] = {
      {"score", Objective(MissionType::Score, 1), 4200},
      {"distance", Objective(MissionType::Distance, 1), 310},
      {"time", Objective(MissionType::Time, 1), 75.5f},
      {"kills of any kind", Objective(MissionType::Kill, 1), 4},
      {"kills of one type", Objective(MissionType::Kill, 1, EnemyType::Guard), 2},
      {"a named kill under another type", Objective(MissionType::Kill, 1, EnemyType::Guard, "rival rex"), 1},
      {"a named building", Objective(MissionType::Kill, 1, EnemyType::Boss, "building"), 1},
      {"Any ignores the name", Objective(MissionType::Kill, 1, EnemyType::Any, "rival rex"), 4},
      {"a name nobody reported", Objective(MissionType::Kill, 1, EnemyType::Boss, "dragon"), 0},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.objective.Measure(*run), c.measured) << c.what;
}

// The id is the one field seen to be left behind; name, tier and progress come along. Filling a
// vector from a braced list copies its elements too, so missions stored that way lose their id as
// well.
TEST(MissionData, ACopyIsANewMissionOfTheSameKind) {
  MissionData m = Objective(MissionType::Kill, 8, EnemyType::Robot, "walker mech");
  m.missionId = "m1";
  m.missionTier = 3;
  m.missionProgress = 5;
  const MissionData copy(m);
  EXPECT_EQ(copy.missionId, "");
  EXPECT_EQ(copy.killName, "walker mech");
  EXPECT_EQ(copy.missionTier, 3);
  // The base count of 8 times tier 3.
  EXPECT_FLOAT_EQ(copy.Target(), 24);
  EXPECT_FLOAT_EQ(copy.missionProgress, 5);
}

TEST(CampaignCompletion, AllObjectivesMetEndTheStageInSuccessAndAnyUnmetOneKeepsItGoing) {
  MemorySettingsStore store;
  Launch game(store, 1);
  StageData& stage = *game.campaign->GetCurrentStage();
  stage.objectives = {Objective(MissionType::Distance, 500), Objective(MissionType::Time, 60)};
  // The master is made by hand because Run sets only a distance and checks at once, while this
  // test changes two measures between checks.
  game.world.BeginBatch();
  GameMaster* run = game.world.CreateObject("GameMaster")->AddComponent<GameMaster>();
  game.world.EndBatch();
  ASSERT_TRUE(run->campaignMode);

  run->distanceRan = 500;  // reached exactly: "at least"
  run->gameTime = 59;
  game.campaign->CheckCompletion();
  // Each objective keeps its own flag, and one met objective is not enough to end the run.
  EXPECT_TRUE(stage.objectives[0].complete);
  EXPECT_FALSE(stage.objectives[1].complete);
  EXPECT_FALSE(run->gameIsOver);
  EXPECT_FALSE(stage.completed);

  run->distanceRan = 400;  // a measure that falls takes its flag with it
  game.campaign->CheckCompletion();
  EXPECT_FALSE(stage.objectives[0].complete);

  run->distanceRan = 520;
  run->gameTime = 60;
  game.campaign->CheckCompletion();
  EXPECT_TRUE(run->gameIsOver);
  EXPECT_TRUE(stage.completed);
  // rewardMoney is what this completion paid, Credits the whole balance; they agree here because
  // nothing was paid before.
  EXPECT_FLOAT_EQ(game.campaign->rewardMoney, 100);
  EXPECT_EQ(game.Credits(), 100);
}

// Nothing here calls CheckCompletion: the run must end through the master's own frame.
TEST(CampaignCompletion, TheMastersOwnFrameRunsTheCheckAndEndsTheRunInTheFrameTheLastObjectiveIsMet) {
  MemorySettingsStore store;
  Launch game(store, 1);
  game.campaign->GetCurrentStage()->objectives = {Objective(MissionType::Time, 0.05f)};
  game.world.BeginBatch();
  GameMaster* run = game.world.CreateObject("GameMaster")->AddComponent<GameMaster>();
  game.world.EndBatch();
  int frames = 0;
  // The limit of ten frames turns a run that never ends into a failed count instead of an endless
  // loop.
  while (!run->gameIsOver && frames < 10) {
    game.world.RunFrame(Time::kHeadlessFrameTime);
    ++frames;
  }
  EXPECT_EQ(frames, 3) << "0.05 s is reached in the third frame of 1/60 s";
  EXPECT_TRUE(game.campaign->GetCurrentStage()->completed);
}

TEST(CampaignCompletion, ARunIsAStageExactlyWhenTheChosenStageIsNotTheEndlessRun) {
  MemorySettingsStore store;
  // Covers the endless run and both ends of the stage list. Each pass has its own Launch, as the
  // stage must be chosen before the master exists.
  for (int stage : {0, 1, 5}) {
    Launch game(store, stage);
    game.world.BeginBatch();
    GameMaster* run = game.world.CreateObject("GameMaster")->AddComponent<GameMaster>();
    game.world.EndBatch();
    EXPECT_EQ(run->campaignMode, stage != 0) << "stage " << stage;
  }
}

TEST(CampaignCompletion, TheRewardIsPaidOnTheFirstCompletionOnlyAlsoAfterARestartOnTheSameSave) {
  MemorySettingsStore store;
  {
    Launch first(store, 2);
    EXPECT_TRUE(first.Run(60)->gameIsOver);
    // Stage 2 pays 100 * 2.
    EXPECT_FLOAT_EQ(first.campaign->rewardMoney, 200);
    EXPECT_TRUE(first.campaign->firstCompletion());
    // A second run in the same launch: the completion is already known in memory, so this tests
    // the repeat without any reading of the save.
    GameMaster* again = first.Run(60);
    EXPECT_TRUE(again->gameIsOver) << "a completed stage still ends in success";
    EXPECT_FLOAT_EQ(first.campaign->rewardMoney, 0);
    EXPECT_FALSE(first.campaign->firstCompletion());
    EXPECT_EQ(first.Credits(), 200);
  }
  // The first launch has ended with its scope, so everything known here was read from the store:
  // the completion of stage 2 and the 200 credits.
  Launch second(store, 2);
  EXPECT_TRUE(second.campaign->GetStageCompletion(Area::Swamp, 2)) << "completion is the player's: kept";
  EXPECT_FALSE(second.campaign->GetStageCompletion(Area::Swamp, 1));
  EXPECT_EQ(second.Credits(), 200);
  EXPECT_TRUE(second.Run(60)->gameIsOver);
  EXPECT_FLOAT_EQ(second.campaign->rewardMoney, 0);
  EXPECT_EQ(second.Credits(), 200);
}

TEST(CampaignCompletion, FiveSwampStagesUnlockTheMountainOnceAndFourDoNot) {
  MemorySettingsStore store;
  {
    Launch game(store);
    for (int stage = 1; stage <= 4; ++stage) {
      // Changing the stage on the living campaign is enough, since Run makes a new master for each
      // stage.
      game.campaign->currentCampaignStage = stage;
      game.Run(60);
      EXPECT_EQ(game.campaign->unlockString, "") << "stage " << stage;
    }
    EXPECT_FALSE(game.campaign->mountainUnlocked);
    game.campaign->currentCampaignStage = 5;
    game.Run(60);
    // Both lines come from the same check, the one that completes the fifth swamp stage.
    EXPECT_EQ(game.campaign->unlockString, "Mountain Campaign unlocked!\nDilophosaurus Upgrades Unlocked!");
    EXPECT_TRUE(game.campaign->mountainUnlocked);
    game.Run(60);
    EXPECT_EQ(game.campaign->unlockString, "") << "the message is given once";
    // Six runs but five payments, 1500 in all: the repeat of stage 5 adds nothing.
    EXPECT_EQ(game.Credits(), 100 + 200 + 300 + 400 + 500);
  }
  Launch later(store, 5, Area::Mountain);
  // Progress counts completed stages, here rebuilt from the saved flags alone.
  EXPECT_EQ(later.campaign->GetCampaignProgress(Area::Swamp), 5);
  EXPECT_TRUE(later.campaign->mountainUnlocked) << "no second Mountain message after a restart";
  // The message belongs to the latest check, so reading it after the loop shows what the fifth
  // mountain stage gave.
  for (int stage = 1; stage <= 5; ++stage) {
    later.campaign->currentCampaignStage = stage;
    later.Run(60);
  }
  EXPECT_EQ(later.campaign->unlockString, "City Campaign unlocked!\nArchaeopteryx Upgrades Unlocked!");
}

TEST(CampaignCompletion, StageLookUpsAnswerNothingOutsideTheLists) {
  MemorySettingsStore store;
  // Stage 9 is past the six entries, so the campaign has a choice that matches no stage.
  Launch game(store, 9);
  EXPECT_EQ(game.campaign->GetCurrentStage(), nullptr);
  EXPECT_EQ(game.campaign->GetCurrentObjectiveData(0), nullptr);
  game.Run(1000);  // no stage to check: nothing ends, nothing is paid
  EXPECT_EQ(game.Credits(), 0);
  game.campaign->currentCampaignStage = 1;
  EXPECT_NE(game.campaign->GetCurrentObjectiveData(0), nullptr);
  // The stage has a single objective, so index 1 is already past its end.
  EXPECT_EQ(game.campaign->GetCurrentObjectiveData(1), nullptr);
  EXPECT_FALSE(game.campaign->GetStageCompletion(Area::Swamp, 0));
  // 7 is none of the three areas. The look-ups must answer false or 0 for it instead of reading a
  // list that does not exist.
  EXPECT_FALSE(game.campaign->GetStageCompletion(static_cast<Area>(7), 1));
  EXPECT_EQ(game.campaign->GetCampaignProgress(static_cast<Area>(7)), 0);
}

TEST(CampaignScenery, EachAreasSpritesAndMusicAreItsLooksTheCurrentAreaFollowsTheChoiceAndAnInvalidAreaHasNone) {
  // The looks come from the real content, so its root and the loaders for images and sounds must
  // be set up before the first look-up.
  Content::SetRoot(TC_CONTENT_DIR);
  RegisterRenderAssets(TC_CONTENT_DIR);
  RegisterAudioAssets(TC_CONTENT_DIR);
  MemorySettingsStore store;
  Launch game(store);
  for (Area a : {Area::Swamp, Area::Mountain, Area::City}) {
    const AreaLook* look = CurrentArea::Look(a);
    ASSERT_NE(look, nullptr) << CurrentArea::Name(a);
    // Compares addresses: the campaign must hand out the same loaded asset as the area's look, not
    // an equal copy.
    EXPECT_EQ(game.campaign->GetGroundSprite(a).Get(), look->ground.Get()) << CurrentArea::Name(a);
    EXPECT_EQ(game.campaign->GetBackgroundSprite(a).Get(), look->background.Get()) << CurrentArea::Name(a);
    EXPECT_EQ(game.campaign->GetBackgroundMusic(a, true).Get(), look->mainMusic.Get()) << CurrentArea::Name(a);
    EXPECT_EQ(game.campaign->GetBackgroundMusic(a, false).Get(), look->battleMusic.Get()) << CurrentArea::Name(a);
    // Fails if both tracks are the same asset and also if both are absent, a case the two
    // comparisons above would let pass.
    EXPECT_NE(game.campaign->GetBackgroundMusic(a, true).Get(), game.campaign->GetBackgroundMusic(a, false).Get());
    // From here the look-ups without an argument must follow the chosen area.
    game.campaign->SetArea(a);
    EXPECT_EQ(game.campaign->GetGroundSprite().Get(), look->ground.Get()) << CurrentArea::Name(a);
    EXPECT_EQ(game.campaign->GetBackgroundSprite().Get(), look->background.Get()) << CurrentArea::Name(a);
    // Swamp and mountain have a danger sprite, the city has none.
    EXPECT_EQ(static_cast<bool>(game.campaign->GetDangerSprite()), a != Area::City) << CurrentArea::Name(a);
  }
  const Area invalid = static_cast<Area>(7);
  EXPECT_FALSE(game.campaign->GetGroundSprite(invalid));
  EXPECT_FALSE(game.campaign->GetBackgroundSprite(invalid));
  EXPECT_FALSE(game.campaign->GetBackgroundMusic(invalid, true));
  game.campaign->SetArea(invalid);
  EXPECT_FALSE(game.campaign->GetDangerSprite());
}

TEST(CampaignSave, CompletionIsKeptUnderItsOwnKeyAndAnUnknownAreaIsNotStored) {
  MemorySettingsStore store;
  Launch game(store);
  game.save->CompleteCampaign(1, 3);
  // Read straight from the store, which fixes the spelling of the key; a change to it would lose
  // the completions players have already saved.
  EXPECT_EQ(store.GetInt("campaign.mountain.3", 0), 1);
  EXPECT_TRUE(game.save->GetCampaignCompletion(1, 3));
  EXPECT_FALSE(game.save->GetCampaignCompletion(1, 2));
  // The same stage number in another area must stay open, so the area has to be part of the key.
  EXPECT_FALSE(game.save->GetCampaignCompletion(0, 3));
  // 3 names no area, so its key is empty and the completion is dropped.
  game.save->CompleteCampaign(3, 1);
  EXPECT_FALSE(game.save->GetCampaignCompletion(3, 1));
  EXPECT_EQ(DataSaveSentinel::CampaignKey(3, 1), "");
}

TEST(ObjectiveBar, ShowsTheGoalThenWhatIsLeftRoundedAndCompleteOnceReached) {
  World world;
  SceneObject* o = world.CreateObject("Bar");
  ObjectiveBar* bar = o->AddComponent<ObjectiveBar>();
  Text* text = world.CreateObject("Text", o)->AddComponent<Text>();
  Image* fill = world.CreateObject("Fill", o)->AddComponent<Image>();
  bar->desc = text;
  bar->fill = fill;
  // The goal is set before the description because the text is built from both.
  bar->SetMax(10);
  bar->SetDesc("Defeat", "guards");
  EXPECT_EQ(text->text, "Defeat 10 guards");
  const struct {
    float progress;
    const char* shown;
    float fill;
  } cases[] = {
      {0, "Defeat 10 guards", 0},
      {7.4f, "Defeat 3 guards", 0.74f},  // 2.6 left reads 3
      {9.6f, "Defeat 0 guards", 0.96f},  // not yet reached, though it rounds to nothing
      {10, "Complete!", 1},
      {12, "Complete!", 1},
  };
  // The text rounds what is left, but "Complete!" depends on the unrounded progress: at 9.6 there
  // is 0.4 left, shown as 0. The fill is progress over goal, 7.4 / 10 = 0.74, and stays at 1
  // beyond the goal.
  for (const auto& c : cases) {
    bar->UpdateBar(c.progress);
    EXPECT_EQ(text->text, c.shown) << c.progress;
    EXPECT_NEAR(fill->FillAmount(), c.fill, 1e-5) << c.progress;
  }
}

TEST(ObjectiveBar, TheTrackerShowsABarPerObjectiveOfAStageAndHidesItselfInAnEndlessRun) {
  for (int stage : {0, 1}) {
    MemorySettingsStore store;
    Launch game(store, stage);
    // Changed in both passes, so in the endless run the tracker has to hide although stage 1 has
    // objectives.
    game.campaign->swampStages[1].objectives = {Objective(MissionType::Distance, 300), Objective(MissionType::Time, 60)};
    game.campaign->swampStages[1].objectives[0].missionDesc1 = "Run";
    game.campaign->swampStages[1].objectives[0].missionDesc2 = "m";
    game.world.BeginBatch();
    GameMaster* run = game.world.CreateObject("GameMaster")->AddComponent<GameMaster>();
    SceneObject* t = game.world.CreateObject("Objectives");
    auto* tracker = t->AddComponent<CampaignObjectiveTracker>();
    std::vector<Text*> texts;
    // Three bars for two objectives, which leaves one spare to be hidden.
    for (int i = 0; i < 3; ++i) {
      SceneObject* b = game.world.CreateObject("Bar", t);
      auto* bar = b->AddComponent<ObjectiveBar>();
      texts.push_back(b->AddComponent<Text>());
      bar->desc = texts.back();
      tracker->objectiveBars.push_back(bar);
    }
    game.world.EndBatch();
    game.world.RunFrame(Time::kHeadlessFrameTime);
    if (stage == 0) {
      EXPECT_FALSE(t->activeSelf()) << "no bars in an endless run";
      continue;
    }
    ASSERT_TRUE(t->activeSelf());
    EXPECT_TRUE(tracker->objectiveBars[1]->object().activeSelf());
    EXPECT_FALSE(tracker->objectiveBars[2]->object().activeSelf()) << "a spare bar is hidden";
    run->distanceRan = 120;
    // 300 - 120 leaves 180. Two frames run before the text is read, so the test does not tie the
    // update to the very next frame.
    game.world.RunFrame(Time::kHeadlessFrameTime);
    game.world.RunFrame(Time::kHeadlessFrameTime);
    EXPECT_EQ(texts[0]->text, "Run 180 m");
  }
}

// A stage card as the menu builds one: a star, the reward text and icon, and the completed text.
struct CardFixture {
  // The world owns the objects and the fixture only points at them, so it is usable only while
  // that world lives. All references are set inside the batch, before the card is brought to life
  // by EndBatch.
  explicit CardFixture(World& world, int campaignId, Area area = Area::Swamp) {
    world.BeginBatch();
    SceneObject* o = world.CreateObject("Card");
    card = o->AddComponent<StageMissionCard>();
    card->area = area;
    card->campaignId = campaignId;
    card->completeColor = Color{1, 0.9f, 0.3f, 1};
    card->incompleteColor = Color{0.5f, 0.3f, 0.1f, 1};
    SceneObject* star = world.CreateObject("Star");
    star->SetParent(o);
    card->star = Ref<Image>(star->AddComponent<Image>());
    SceneObject* reward = world.CreateObject("Reward");
    reward->SetParent(o);
    rewardText = reward->AddComponent<Text>();
    card->rewardText = Ref<SceneObject>(reward);
    SceneObject* icon = world.CreateObject("RewardIcon");
    icon->SetParent(o);
    card->rewardIcon = Ref<SceneObject>(icon);
    SceneObject* done = world.CreateObject("Completed");
    done->SetParent(o);
    card->completedText = Ref<SceneObject>(done);
    world.EndBatch();
  }
  // The star's colour, then whether the reward text, the reward icon and the completed text show.
  void Expect(bool completed, const std::string& why) const {
    const Color want = completed ? card->completeColor : card->incompleteColor;
    const Color got = card->star->color;
    EXPECT_TRUE(got == want) << why;
    // The reward and the completed text exclude each other: a card shows either what can be earned
    // or that it has been.
    EXPECT_EQ(card->rewardText->activeSelf(), !completed) << why;
    EXPECT_EQ(card->rewardIcon->activeSelf(), !completed) << why;
    EXPECT_EQ(card->completedText->activeSelf(), completed) << why;
  }
  StageMissionCard* card = nullptr;
  Text* rewardText = nullptr;
};

TEST(StageCards, CompleteAndIncompleteSwitchEveryMarkBothWaysAndStageZeroIsNeverComplete) {
  MemorySettingsStore store;
  Launch game(store);
  CardFixture c(game.world, 2);
  c.card->Complete();
  c.Expect(true, "complete");
  c.card->Incomplete();
  c.Expect(false, "incomplete after complete");
  c.card->Complete();
  c.Expect(true, "complete again");

  struct Case {
    int campaignId;
    bool savedCompleted;
    bool shownComplete;
  };
  // Stage 0 stays incomplete even with its flag set, and stage 6 lies past the end of the list, so
  // it has no flag at all.
  for (const Case& k : {Case{2, true, true}, Case{2, false, false}, Case{0, true, false}, Case{6, false, false}}) {
    // All cases share one campaign, so flags left by the case before are cleared first.
    for (StageData& s : *game.campaign->Stages(Area::Swamp)) s.completed = false;
    if (k.campaignId < 6) (*game.campaign->Stages(Area::Swamp))[static_cast<size_t>(k.campaignId)].completed = k.savedCompleted;
    CardFixture row(game.world, k.campaignId);
    game.world.BeginBatch();
    StageSelector* selector = game.world.CreateObject("Selector")->AddComponent<StageSelector>();
    selector->missions = {Ref<StageMissionCard>(row.card)};
    game.world.EndBatch();
    row.card->Complete();  // whatever the card showed before, the selector marks it from the campaign
    // Called directly, so the marks are checked without running a frame.
    selector->Refresh();
    row.Expect(k.shownComplete, "stage " + std::to_string(k.campaignId));
    // Stages 1 to 5 show their swamp reward, 100 times the number; 0 and 6 have none and their
    // text is emptied.
    EXPECT_EQ(row.rewardText->text, k.campaignId >= 1 && k.campaignId <= 5 ? StageMissionCard::RewardLabel(100 * k.campaignId) : "")
        << "stage " << k.campaignId;
  }
}

TEST(StageCards, TheSelectorMarksTheSavedCompletionOnItsFirstFrameAndAgainWhenTheShownAreaChanges) {
  MemorySettingsStore store;
  {
    Launch first(store, 2);
    EXPECT_TRUE(first.Run(60)->gameIsOver);
    // The same launch goes on to another area, leaving swamp stage 2 and mountain stage 1 saved as
    // completed.
    first.campaign->currentArea = Area::Mountain;
    first.campaign->currentCampaignStage = 1;
    EXPECT_TRUE(first.Run(60)->gameIsOver);
  }
  Launch later(store);
  std::vector<std::unique_ptr<CardFixture>> cards;
  // The cards start out on the city, where nothing is completed, so correct marks prove that the
  // selector replaced their area.
  for (int id = 1; id <= 3; ++id) cards.push_back(std::make_unique<CardFixture>(later.world, id, Area::City));
  later.world.BeginBatch();
  StageSelector* selector = later.world.CreateObject("Selector")->AddComponent<StageSelector>();
  for (auto& c : cards) selector->missions.push_back(Ref<StageMissionCard>(c->card));
  later.world.EndBatch();
  later.world.RunFrame(Time::kHeadlessFrameTime);
  // Entry i stands for stage i + 1, as the cards are numbered from 1.
  const std::vector<bool> swamp{false, true, false};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->card->area, Area::Swamp) << "the cards follow the shown area, not their own";
    cards[i]->Expect(swamp[i], "swamp stage " + std::to_string(i + 1));
  }
  EXPECT_EQ(cards[0]->rewardText->text, "REWARD 100");

  later.campaign->currentArea = Area::Mountain;  // the page's area button
  // Refresh is not called: the selector has to notice the changed area in its own frame.
  later.world.RunFrame(Time::kHeadlessFrameTime);
  const std::vector<bool> mountain{true, false, false};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->card->area, Area::Mountain);
    cards[i]->Expect(mountain[i], "mountain stage " + std::to_string(i + 1));
  }
  // Mountain stages pay 200 each, times stage 2; the swamp's label would have been 200.
  EXPECT_EQ(cards[1]->rewardText->text, "REWARD 400");

  // Going back must clear the mountain's mark on card 1 as well as set the swamp's on card 2.
  later.campaign->currentArea = Area::Swamp;
  later.world.RunFrame(Time::kHeadlessFrameTime);
  cards[0]->Expect(false, "back on the swamp");
  cards[1]->Expect(true, "back on the swamp");
}

TEST(StageStatus, EachStateTintsTheStatusAndOnlyALockedStageCannotBePressed) {
  World world;
  world.BeginBatch();
  SceneObject* o = world.CreateObject("StageButton");
  StageStatus* status = o->AddComponent<StageStatus>();
  Image* image = o->AddComponent<Image>();
  Button* button = o->AddComponent<Button>();
  world.EndBatch();
  status->status = Ref<Image>(image);
  status->button = Ref<Button>(button);
  status->lockedColor = Color{0.2f, 0.2f, 0.2f, 1};
  status->unlockedColor = Color{1, 0.6f, 0.2f, 1};
  status->completedColor = Color{0.3f, 1, 0.3f, 1};
  struct Case {
    StageStatusState state;
    Color color;
    bool interactable;
  };
  // Each state follows a different one, so every change of colour and of the button shows.
  for (const Case& k : {Case{StageStatusState::Locked, status->lockedColor, false},
                        Case{StageStatusState::Unlocked, status->unlockedColor, true},
                        Case{StageStatusState::Locked, status->lockedColor, false},
                        Case{StageStatusState::Completed, status->completedColor, true}}) {
    // The tint and the button must change within the call, as no frame is run before they are
    // read.
    status->SetStatus(k.state);
    EXPECT_EQ(status->state, k.state);
    EXPECT_TRUE(image->color == k.color) << static_cast<int>(k.state);
    EXPECT_EQ(button->interactable, k.interactable) << static_cast<int>(k.state);
  }
}

}  // namespace
}  // namespace tc::test
