// A run: distance, score, time, kill records, rounding, the game-over step that pays the run's
// credits once and records the best score, pausing, leaving, and the run summary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/summary.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "game/hud/menu_sequence_displayer.h"
#include "game/modes/end_cause.h"
#include "game/modes/float_to_time_string.h"
#include "game/modes/game_master.h"
#include "game/modes/game_over_servant.h"
#include "game/modes/game_pause_servant.h"
#include "game/save/data_save_sentinel.h"
#include "game/units/damage.h"
#include "game/units/damage_ledger.h"
#include "game/units/unit_base.h"

namespace tc::test {
namespace {

// Builds a small wired run for each test: a save with 100 credits and a best of 500, a hero with
// 100 hit points, and a master that hands the end of the run to a servant, which fills a panel
// after one second. Tests drive it with Frames and MoveTo, then read the counters on the master,
// the results on the servant and panel, and the paid amounts in the memory store. Time and the
// settings service are global, so SetUp must reset or install them before the world is filled, and
// TearDown must put them back.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Services::SetSettings(&store);
    world.SetSceneLoader([this](World&, const std::string& name) {
      loadedScenes.push_back(name);
      return true;
    });
    // The references between save, master, servant, panel and hero are all set before EndBatch, so
    // the batch closes on a fully connected run.
    world.BeginBatch();
    save = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    // The opening balance and the best to beat. Paying 42 credits must give 142, and a score must
    // exceed 500 to count as a new best.
    save->currencies = {{"credits", 100, 0}};
    save->highs = {{"endless", 500, 0}};
    tracker = world.CreateObject("Hero");
    // The start is away from the origin on purpose of the distance checks: a distance measured
    // from x = 0 would be 5 too large.
    tracker->SetPosition({5, 0, 0});
    hero = tracker->AddComponent<UnitBase>();
    hero->hp = hero->maxHp = 100;
    SceneObject* m = world.CreateObject("GameMaster");
    master = m->AddComponent<GameMaster>();
    servant = m->AddComponent<GameOverServant>();
    // One second is 60 frames at the headless frame time, so the tests run 61 frames to be past
    // the delay.
    servant->gameOverDelay = 1.0f;
    panel = world.CreateObject("GameOverPanel");
    marker = world.CreateObject("NewBest", panel);
    servant->gameOverPanel = panel;
    servant->highScoreText = marker;
    auto text = [&](const char* name) { return world.CreateObject(name, panel)->AddComponent<Text>(); };
    servant->totalMoneyText = totalText = text("Total");
    servant->scoreText = scoreText = text("Score");
    servant->timeText = timeText = text("Time");
    servant->moneyGainText = gainText = text("Gain");
    panelGroup = panel->AddComponent<UIGroup>();
    auto* seq = panel->AddComponent<MenuSequenceDisplayer>();
    seq->fadeStep = 0.1f;
    seq->sequences.push_back({{panelGroup}, 0, 1, 0, 0.5f, 0});
    servant->GOSeq = seq;
    master->trackerPosition = tracker;
    master->playerCharacter = hero;
    master->GOMan = servant;
    world.EndBatch();
    // Both start hidden, so finding either one active later shows that the game-over step switched
    // it on.
    panel->SetActive(false);
    marker->SetActive(false);
  }
  void TearDown() override {
    Time::timeScale = 1;
    Services::SetSettings(nullptr);
  }
  // Advances the world by n fixed frames; 60 of them make one second of game time at a time scale
  // of 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  void MoveTo(float x) { tracker->SetPosition({x, 0, 0}); }
  // The default of -1 tells "never written" apart from a real balance, which could be 0.
  int SavedCredits() const { return store.GetInt("credits", -1); }

  // Declared before the world, so it is destroyed after it: members go in reverse order.
  MemorySettingsStore store;
  World world;
  // The pointers from here on refer to objects and components made through the world. The fixture
  // does not own them and must not delete them.
  DataSaveSentinel* save = nullptr;
  SceneObject* tracker = nullptr;
  UnitBase* hero = nullptr;
  GameMaster* master = nullptr;
  GameOverServant* servant = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* marker = nullptr;
  Text* totalText = nullptr;
  Text* scoreText = nullptr;
  Text* timeText = nullptr;
  Text* gainText = nullptr;
  UIGroup* panelGroup = nullptr;
  std::vector<std::string> loadedScenes;
};

// The first frame fixes the starting mark at x = 5. Moving to 8 gives 3 units and 30 points, and a
// report worth 25 lifts the score to 55 on the next frame.
TEST_F(RunTest, DistanceCountsFromTheFirstFrameAndScoreIsTenPerUnitPlusKillPoints) {
  Frames(1);
  EXPECT_FLOAT_EQ(master->distanceRan, 0) << "the hero stood at x = 5 on the first frame";
  MoveTo(8);
  Frames(1);
  EXPECT_FLOAT_EQ(master->distanceRan, 3);
  EXPECT_FLOAT_EQ(master->score, 30);
  master->ReportKill(true, 25, EnemyType::Guard, "rifle guard");
  Frames(1);
  EXPECT_FLOAT_EQ(master->score, 55);
}

// Distance is the largest x - 5 seen so far, with zero as its floor. In the last case x = 9 gives
// 4, going back to 6 and up to 8 leaves it at 4, and 11 raises it to 6.
TEST_F(RunTest, DistanceIsTheFurthestReachedAndNeverNegative) {
  // The hero starts at x = 5; each step moves it and gives the distance it must then show.
  struct Step {
    float x;
    float distance;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"walking back keeps the furthest", {{9, 4}, {6, 4}, {2, 4}}},
      {"stepping back at the start stays at zero", {{3, 0}, {-10, 0}}},
      {"coming forward again counts only past the mark", {{9, 4}, {6, 4}, {8, 4}, {11, 6}}},
  };
  Frames(1);  // the master's own first frame; each case below starts over from x = 5
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The furthest distance would otherwise carry over: the 4 reached in the first case would
    // spoil the zeros expected in the second.
    master->distanceRan = 0;
    master->killPoints = 0;
    // The hero has to be back at 5 before FirstFrame is called by hand, so that a mark taken there
    // is 5 again.
    MoveTo(5);
    master->FirstFrame();
    for (const Step& s : c.steps) {
      MoveTo(s.x);
      Frames(1);
      EXPECT_FLOAT_EQ(master->distanceRan, s.distance) << "at x = " << s.x;
      EXPECT_FLOAT_EQ(master->score, s.distance * 10);
    }
  }
}

// Three stretches of 60 frames at scales 1, 0 and 0.5 add 1, 0 and 0.5 seconds, which gives 1.5 in
// total.
TEST_F(RunTest, GameTimeFollowsGameTimeOnly) {
  Frames(60);
  EXPECT_NEAR(master->gameTime, 1.0, 1e-4);
  Time::timeScale = 0;
  Frames(60);
  EXPECT_NEAR(master->gameTime, 1.0, 1e-4);
  Time::timeScale = 0.5f;
  Frames(60);
  EXPECT_NEAR(master->gameTime, 1.5, 1e-4);
}

// Records are kept by name, while the first argument of ReportKill decides only whether totalKills
// rises. The hut still earns its 10 points and a record of its own.
TEST_F(RunTest, EveryReportCountsUnderItsNameAndOnlyKillsCountAsKills) {
  master->ReportKill(false, 10, EnemyType::Guard, "hut");
  EXPECT_EQ(master->totalKills, 0);
  EXPECT_FLOAT_EQ(master->killPoints, 10);
  EXPECT_EQ(master->GetKills("hut"), 1);
  master->ReportKill(true, 5, EnemyType::Guard, "rifle guard");
  // Same name with another type: the report must join the existing record instead of opening a
  // third one or changing its type.
  master->ReportKill(true, 5, EnemyType::Boss, "rifle guard");
  // Stops the test here if a record is missing, because the next lines index the second one.
  ASSERT_EQ(master->enemyKills.size(), 2u);
  EXPECT_EQ(master->enemyKills[1].type, EnemyType::Guard) << "a record keeps the type of its first report";
  EXPECT_EQ(master->enemyKills[1].killCount, 2);
  // One for the hut and two for the rifle guard. Counting by type includes reports that were not
  // kills, and the report made as Boss sits in a Guard record.
  EXPECT_EQ(master->GetKills(EnemyType::Guard), 3);
  EXPECT_EQ(master->GetKills(EnemyType::Boss), 0);
  EXPECT_EQ(master->GetKills("rival rex"), 0);
  EXPECT_EQ(master->totalKills, 2);
}

TEST(RoundHalfToEven, RoundsHalvesToTheEvenNeighbour) {
  // Rounding halves away from zero would turn 12.5, 2.5, 0.5 and -2.5 into 13, 3, 1 and -3. The
  // inputs 13.5 and -3.5 come out the same under both rules, and 12.4 and 12.6 check ordinary
  // rounding.
  const std::pair<float, float> cases[] = {{12.5f, 12}, {13.5f, 14}, {-2.5f, -2}, {2.5f, 2},
                                           {12.4f, 12}, {12.6f, 13}, {0.5f, 0},   {-3.5f, -4}};
  for (auto [in, out] : cases) EXPECT_EQ(GameMaster::RoundHalfToEven(in), out) << in;
}

TEST(FloatToTimeString, WritesMinutesAndSecondsToHundredths) {
  // The carries matter most: 59.999 rounds to 60.00 seconds and must become 1:00.00, not 0:60.00,
  // while 59.994 stays at 0:59.99. A negative time puts its sign before the minutes, and a NaN
  // reads as zero.
  const std::pair<float, const char*> cases[] = {
      {75.5f, "1:15.50"},   {5.25f, "0:05.25"},   {0.0f, "0:00.00"},   {9.996f, "0:10.00"},
      {59.999f, "1:00.00"}, {59.994f, "0:59.99"}, {119.999f, "2:00.00"}, {600.0f, "10:00.00"},
      {10.0f, "0:10.00"},   {-5.25f, "-0:05.25"}, {std::nanf(""), "0:00.00"}};
  for (auto [in, out] : cases) EXPECT_EQ(FloatToTimeString::Convert(in), out) << in;
}

TEST_F(RunTest, GameOverFreezesTheCountersAndRoundsTheScore) {
  Frames(1);
  // No frame runs between this report and the game over, so GameOver itself has to bring the score
  // up to date before rounding 12.5 to the even 12.
  master->ReportKill(true, 12.5f, EnemyType::Guard, "rifle guard");
  master->GameOver(false);
  EXPECT_TRUE(master->gameIsOver);
  EXPECT_FLOAT_EQ(master->score, 12);
  float time = master->gameTime;
  // A run that still counted would show a distance of 45 after this move.
  MoveTo(50);
  Frames(10);
  EXPECT_FLOAT_EQ(master->distanceRan, 0);
  EXPECT_FLOAT_EQ(master->gameTime, time);
}

// The run earns 40 + 2 = 42 credits on a balance of 100, so exactly 142 must be saved, however
// often GameOver is called.
TEST_F(RunTest, TheGameOverStepComesAfterTheDelayAndPaysTheRunsCreditsOnce) {
  Frames(1);
  master->AddCredits(40);
  master->credits += 2;  // coins add directly
  master->GameOver(false);
  // 50 frames are short of the 60 that the delay takes.
  Frames(50);
  EXPECT_EQ(SavedCredits(), -1) << "nothing is paid before the delay";
  EXPECT_FALSE(panel->activeSelf());
  // This call must neither replace the first outcome nor restart the delay: the results are due 70
  // frames after the first call, only 20 after this one.
  master->GameOver(true);  // e.g. a campaign success right after the hero's death
  Frames(20);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(master->gamePaused);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(save->currencyD.at("credits")->data, 142);
  EXPECT_EQ(SavedCredits(), 142);
  EXPECT_FLOAT_EQ(servant->moneyGained, 42);
  EXPECT_FALSE(servant->isSuccessful) << "the first game over is the one taken";
  EXPECT_EQ(totalText->text, "142");
  EXPECT_EQ(gainText->text, "+42");
  // Two more seconds would be enough for another delayed payment, which would raise the balance to
  // 184.
  master->GameOver(true);
  Frames(120);
  EXPECT_EQ(SavedCredits(), 142) << "a later game over pays nothing";
}

TEST_F(RunTest, ARunEndedBeforeItsFirstFrameStaysEnded) {
  // Called before any frame has run, so the set-up done in the master's first frame must not clear
  // the finished state.
  master->GameOver(false);
  Frames(1);
  EXPECT_TRUE(master->gameIsOver);
}

TEST_F(RunTest, GameOverDelayIsGameTime) {
  master->GameOver(false);
  Time::timeScale = 0;
  // Two seconds of real time, twice the delay, yet none of it counts while the time scale is 0.
  Frames(120);
  EXPECT_FALSE(servant->resultsShown);
  Time::timeScale = 1;
  Frames(61);
  EXPECT_TRUE(servant->resultsShown);
}

TEST_F(RunTest, ANewBestIsRecordedAndMarked) {
  Frames(1);
  MoveTo(5 + 60.04f);  // 600.4 points
  Frames(1);
  master->GameOver(false);
  Frames(61);
  EXPECT_TRUE(servant->newBest);
  EXPECT_TRUE(marker->activeSelf());
  // The best is stored as a whole number: the 600.4 points were rounded when the run ended.
  EXPECT_EQ(store.GetInt("endless", -1), 600);
}

// Only a score above the old best counts: 500 against 500 leaves the record and the marker alone.
// A run without credits still fills the texts, with a gain of "+0".
TEST_F(RunTest, AnEqualScoreIsNoNewBestAndNoCreditsLeaveTheBalance) {
  Frames(1);
  master->ReportKill(true, 500, EnemyType::Guard, "rifle guard");
  Frames(1);
  master->GameOver(false);
  Frames(61);
  EXPECT_FALSE(servant->newBest);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(save->highsD.at("endless")->data, 500);
  EXPECT_EQ(save->currencyD.at("credits")->data, 100);
  EXPECT_FLOAT_EQ(servant->moneyGained, 0);
  EXPECT_EQ(gainText->text, "+0");
  EXPECT_EQ(totalText->text, "100");
}

TEST_F(RunTest, ThePanelShowsTheRoundedScoreAndTimeAndFadesInWhileTimeIsFrozen) {
  Frames(1);
  master->ReportKill(true, 12.5f, EnemyType::Guard, "rifle guard");
  Frames(74);  // about 1.25 s of run
  master->GameOver(false);
  EXPECT_FLOAT_EQ(panelGroup->alpha, 1) << "untouched before the step";
  Frames(61);
  EXPECT_EQ(scoreText->text, "12");
  // The first check ties the text to the master's clock, and the second pins the value: 75 frames
  // are 1.25 seconds. The 61 frames after the game over add nothing, because the clock has
  // stopped.
  EXPECT_EQ(timeText->text, FloatToTimeString::Convert(master->gameTime));
  EXPECT_EQ(timeText->text, "0:01.25");
  EXPECT_EQ(Time::timeScale, 0);
  // Game time stands still here, so a fade driven by scaled time would not have moved at all.
  Frames(60);
  EXPECT_NEAR(panelGroup->alpha, 0.8f, 1e-4) << "the menu sequence runs on real time";
}

TEST_F(RunTest, ThePanelSaysWhatEndedTheRunHowFarTheHeroWentAndWhatItDestroyed) {
  auto* ledger = world.CreateObject("HeroLedger")->AddComponent<DamageLedger>();
  ledger->target = hero;
  auto text = [&](const char* name) { return world.CreateObject(name, panel)->AddComponent<Text>(); };
  Text* cause = text("Cause");
  Text* distance = text("Distance");
  Text* kills = text("Kills");
  // The fixture leaves these three texts unset, so the other tests also cover a game-over step
  // that has nowhere to show them.
  servant->causeText = cause;
  servant->distanceText = distance;
  servant->killsText = kills;
  Frames(1);
  MoveTo(47.9f);  // 42.9 units from the start
  master->ReportKill(true, 25, EnemyType::Guard, "rifle guard");
  master->ReportKill(true, 25, EnemyType::Guard, "rifle guard");
  master->ReportKill(false, 5, EnemyType::Any, "crate");
  Frames(1);
  // The hero goes without Die and without having taken a hit, so the cause has to come from the
  // removal.
  hero->Remove();  // a pit's remover takes the hero
  master->GameOver(false);
  Frames(61);
  EXPECT_EQ(cause->text, "FELL INTO A PIT");
  // The 42.9 units are cut down to 42, not rounded up to 43. The kill count below leaves out the
  // crate, which was reported as no kill.
  EXPECT_EQ(distance->text, "42 m");
  EXPECT_EQ(kills->text, "2");
}

// The lookup tries the configured names first, then the run's own causes, and last builds "HIT BY"
// from the source's name, split at its capitals. An unknown or empty cause gives an empty text,
// and all results are in capitals.
TEST(EndCause, InWordsFromTheConfiguredNamesTheRunsOwnCausesOrTheSourcesName) {
  const std::vector<StringNamedData> names = {{"Jaws", "bitten by the rival rex"}, {"fell", "down you go"}};
  const struct {
    const char* cause;
    const char* words;
  } cases[] = {
      {"Jaws", "BITTEN BY THE RIVAL REX"},
      {"fell", "DOWN YOU GO"},  // configured words win over the run's own
      {"none", "STRUCK DOWN"},
      {"quit", "RUN GIVEN UP"},
      {"success", "STAGE COMPLETE"},
      {"CannonShell", "HIT BY CANNON SHELL"},
      {"Rocket", "HIT BY ROCKET"},
      {"unknown", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EndCauseInWords(c.cause, names), c.words) << "cause '" << c.cause << "'";
}

// The callback is skipped for the first three frames, runs once in each of the next three after
// campaignMode is set, and stops with the game over, so the count stays at 3.
TEST_F(RunTest, ACampaignCheckRunsEveryFrameOfACampaignStageUntilTheEnd) {
  int checks = 0;
  master->OnCampaignCheck.Add([&] { ++checks; });
  Frames(3);
  EXPECT_EQ(checks, 0) << "an endless run checks nothing";
  master->campaignMode = true;
  Frames(3);
  EXPECT_EQ(checks, 3);
  master->GameOver(true);
  Frames(3);
  EXPECT_EQ(checks, 3);
}

TEST_F(RunTest, PauseFreezesTimeAndShowsThePanelResumeUndoesIt) {
  // The pause component is given no reference to the master, yet it must still find it to set
  // gamePaused.
  auto* pause = world.CreateObject("Pause")->AddComponent<GamePauseServant>();
  SceneObject* pausePanel = world.CreateObject("PausePanel");
  pausePanel->SetActive(false);
  pause->pausePanel = pausePanel;
  Frames(1);
  pause->Pause();
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(master->gamePaused);
  EXPECT_TRUE(pausePanel->activeSelf());
  pause->UnPause();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(master->gamePaused);
  EXPECT_FALSE(pausePanel->activeSelf());
}

// Once the results are up, UnPause must not start time again. No pausePanel is set here, so the
// call also has to work without one.
TEST_F(RunTest, ResumingBehindTheGameOverPanelKeepsTheRunFrozen) {
  auto* pause = world.CreateObject("Pause")->AddComponent<GamePauseServant>();
  Frames(1);
  master->GameOver(false);
  Frames(61);
  pause->UnPause();
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(master->gamePaused);
}

TEST_F(RunTest, LosingFocusPausesTheRunAndOnlyThePlayerResumes) {
  auto* pause = world.CreateObject("Pause")->AddComponent<GamePauseServant>();
  SceneObject* pausePanel = world.CreateObject("PausePanel");
  pausePanel->SetActive(false);
  pause->pausePanel = pausePanel;
  Frames(1);
  // Raised with false for focus lost and with true for focus regained; only the first may change
  // the run.
  Services::FocusChanged().Raise(false);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(master->gamePaused);
  EXPECT_TRUE(pausePanel->activeSelf());
  Services::FocusChanged().Raise(true);
  Frames(5);
  EXPECT_EQ(Time::timeScale, 0) << "focus coming back does not resume the run";
  EXPECT_TRUE(pausePanel->activeSelf());
  pause->UnPause();
  EXPECT_EQ(Time::timeScale, 1);

  // Behind the game-over panel the run stays as it is: no pause panel over the results.
  master->GameOver(false);
  Frames(61);
  // The focus check below means something only while the results are on screen.
  ASSERT_TRUE(servant->resultsShown);
  Services::FocusChanged().Raise(false);
  EXPECT_FALSE(pausePanel->activeSelf());
}

TEST_F(RunTest, NavigationButtonsLeaveThroughTheSceneChangeAndRestoreTime) {
  // Bound calls by name, as the panel's buttons make them.
  const std::pair<const char*, const char*> buttons[] = {{"Restart", "Endless"},
                                                         {"MainMenu", "Entrance"},
                                                         {"OpenCampaign", "Entrance"},
                                                         {"LevelSelect", "Upgrades"},
                                                         {"Shop", "Upgrades"}};
  for (auto [method, scene] : buttons) {
    // Frozen again for every button, as in a paused run, so each call has to restore the scale by
    // itself.
    Time::timeScale = 0;
    const MethodInfo* m = master->Type().FindMethod(method);
    ASSERT_NE(m, nullptr) << method;
    m->invoke(master, MethodArg{});
    EXPECT_EQ(Time::timeScale, 1) << scene;
    // This world has no scene change sentinel, so the request shows up as the pending scene at
    // once. No frame runs in between, which keeps the master alive for the next button.
    EXPECT_EQ(world.pendingScene(), scene);
  }
}

TEST_F(RunTest, QuitKillsTheHeroAndTheRunSaysItWasGivenUpNotWhatHitLast) {
  auto* ledger = world.CreateObject("HeroLedger")->AddComponent<DamageLedger>();
  ledger->target = hero;
  Frames(1);
  Damage rocket(30);
  rocket.source = world.CreateObject("Rocket");
  // A blow of 30 leaves a hero with 100 hit points alive, but makes the rocket the last thing that
  // hit it. The death then comes from QuitGame, and "quit" must win over the rocket.
  rocket.Apply(*hero);
  master->QuitGame();
  EXPECT_TRUE(hero->isDead);
  master->GameOver(false);  // the hero's game over on death
  EXPECT_EQ(RunEndCause(world, *master, servant), "quit");
}

TEST_F(RunTest, ALaterMasterRemovesItself) {
  // The first master has to be established before the second appears, since the later one is the
  // one that goes, together with its object.
  Frames(1);
  world.CreateObject("Second")->AddComponent<GameMaster>();
  Frames(1);
  EXPECT_EQ(GameMaster::instance.Get(), master);
  EXPECT_EQ(world.FindRoot("Second"), nullptr);
}

TEST_F(RunTest, TheSummaryReportsTheRunAndItsSavedResults) {
  Frames(1);
  master->ReportKill(true, 5, EnemyType::Guard, "rifle guard");
  master->ReportKill(true, 5, EnemyType::Guard, "rifle guard");
  master->ReportKill(false, 7, EnemyType::Any, "hut");
  master->AddCredits(30);
  MoveTo(5 + 100);
  Frames(1);
  master->GameOver(false);
  Frames(61);
  Json out = Json::object();
  RunSummary::Collect(world, out);
  ASSERT_TRUE(out.contains("run"));
  const Json& run = out["run"];
  EXPECT_FLOAT_EQ(run["distance"].get<float>(), 100);
  // 100 units give 1000 points, and the reports add 5 + 5 + 7, the hut included although it is no
  // kill.
  EXPECT_EQ(run["score"].get<float>(), 1017);
  EXPECT_EQ(run["totalKills"], 2);
  EXPECT_EQ(run["kills"], (Json{{"hut", 1}, {"rifle guard", 2}}));
  EXPECT_EQ(run["credits"], 30);
  EXPECT_EQ(run["gameOver"], true);
  EXPECT_EQ(run["success"], false);
  // The amount paid by this run, as opposed to the balance below, which adds it to the 100 credits
  // held before.
  EXPECT_EQ(run["savedCredits"], 30);
  EXPECT_EQ(run["best"], 1017);
  EXPECT_EQ(run["newBest"], true);
  EXPECT_EQ(run["balance"], 130);
}

// Without a master the section is missing altogether, not present with zeros, so readers must test
// for "run" first.
TEST(RunSummarySection, IsLeftOutWithoutARunMaster) {
  World world;
  Json out = Json::object();
  RunSummary::Collect(world, out);
  EXPECT_FALSE(out.contains("run"));
}

}  // namespace
}  // namespace tc::test
