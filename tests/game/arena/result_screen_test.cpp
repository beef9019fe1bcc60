// The arena's result screen and the ladder's record: which unlock a first win shows and gives,
// that a win no further than the saved one shows nothing, that a duel outside the ladder records
// nothing and offers no next stage, and the ladder's wrap after its last stage.
#include "arena_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/arena/battle_sentinel.h"
#include "game/arena/fighter_game_over_servant.h"

namespace tc::test {
namespace {

// The fixture builds the result panel by hand around a spawned battle sentinel, and Win() plays
// the end of one fight: it sets the fighter, mode and stage on the sentinel, then calls GameOver()
// and DelayedGameOver(). The tests then read the widgets and the store. Win() clears the screen
// but not the store, so wins within one test build on each other and their order matters.
class ResultScreenTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    battle = Spawn("arena/battle_sentinel", {})->GetComponent<BattleSentinel>();
    ASSERT_NE(battle, nullptr);
    SceneObject* panel = world.CreateObject("Result");
    servant = panel->AddComponent<FighterGameOverServant>();
    auto child = [&](const char* name) {
      SceneObject* o = world.CreateObject(name, panel);
      return o;
    };
    servant->winText = child("WinText")->AddComponent<Text>();
    servant->unlockScreen = child("Unlock");
    servant->unlockScreen->SetActive(false);
    servant->unlockedText = child("UnlockText")->AddComponent<Text>();
    servant->unlockedItem = child("UnlockItem")->AddComponent<Image>();
    servant->unlockHeading = child("UnlockHeading")->AddComponent<Text>();
    servant->nextButton = child("Next");
    servant->quickUpgradeButton = child("Quick");
    servant->quickUpgradeButton->SetActive(false);
    // Texts and items run in parallel, one entry for each odd stage: stage 1 is entry 0, stage 7
    // is entry 3.
    servant->character1UnlocksText = {"a1", "a3", "a5", "a7"};
    servant->character2UnlocksText = {"b1", "b3", "b5", "b7"};
    servant->character1UnlockItems = {"raptor_arms_elite", "raptor_legs_elite", "raptor_head_elite", "raptor_body_elite"};
    servant->character2UnlockItems = {"spino_arms_elite", "spino_legs_elite", "spino_head_elite", "spino_body_elite"};
  }
  void TearDown() override {
    // The time scale is shared by the whole process and the result screen sets it to 0, so it is
    // put back before the next test.
    Time::timeScale = 1;
    ArenaTest::TearDown();
  }
  void Win(bool firstFighter, int stage, bool ladder = true) {
    battle->character1Chosen = firstFighter;
    battle->campaignMode = ladder;
    battle->selectedStage = stage;
    // Hidden and emptied first, so whatever shows afterwards comes from this win and not an
    // earlier one. The next button is not reset here.
    servant->unlockScreen->SetActive(false);
    servant->quickUpgradeButton->SetActive(false);
    servant->unlockedText->SetText("");
    servant->unlockedPart.clear();
    servant->GameOver(true);
    servant->DelayedGameOver();
  }
  // A locked part reads -1 and a part just given reads 0.
  int Level(const char* item) { return store->upgradesD[item]->data; }
  BattleSentinel* battle = nullptr;
  FighterGameOverServant* servant = nullptr;
};

TEST_F(ResultScreenTest, AFirstWinShowsAndGivesItsStagesPartOnlyOnce) {
  // Stages count from 0, and the record holds the stage plus one: a win at stage 3 saves 4.
  Win(false, 3);
  EXPECT_EQ(servant->winText->text, "Victory!");
  EXPECT_TRUE(servant->stageRecorded);
  EXPECT_TRUE(servant->unlockScreen->activeSelf());
  EXPECT_TRUE(servant->quickUpgradeButton->activeSelf());
  EXPECT_EQ(servant->unlockedText->text, "b3") << "stage 3 is the second fighter's entry 1";
  EXPECT_EQ(servant->unlockHeading->text, "NEW PART UNLOCKED");
  EXPECT_TRUE(servant->unlockedItem->IsEnabled());
  EXPECT_EQ(Level("spino_legs_elite"), 0) << "the part is owned now";
  EXPECT_EQ(Level("spino_arms_elite"), 0) << "so is the part of the stage below, entered past";
  EXPECT_EQ(Level("spino_head_elite"), -1);
  EXPECT_EQ(Level("raptor_legs_elite"), -1) << "the other fighter's parts stay locked";
  EXPECT_EQ(store->highsD["campaign2"]->data, 4) << "kept as stages won from the bottom";
  EXPECT_EQ(store->highsD["campaign1"]->data, 0);

  // Stage 2 would save 3, which is below the 4 already kept.
  Win(false, 2);
  EXPECT_FALSE(servant->stageRecorded) << "not further than stage 3";
  EXPECT_FALSE(servant->unlockScreen->activeSelf());
  EXPECT_EQ(store->highsD["campaign2"]->data, 4);

  // Stage 4 would save 5, so it is recorded, but even stages have no entry in the unlock lists.
  Win(false, 4);
  EXPECT_TRUE(servant->stageRecorded);
  EXPECT_TRUE(servant->unlockScreen->activeSelf()) << "a further stage without a part shows what it opened";
  EXPECT_FALSE(servant->quickUpgradeButton->activeSelf());
  EXPECT_EQ(servant->unlockHeading->text, "NEXT STAGE OPEN") << "not a part's heading over no part";
  EXPECT_EQ(servant->unlockedText->text, "Stage 6 is open") << "stage 4 won: the sixth, counted from 1";
  EXPECT_FALSE(servant->unlockedItem->IsEnabled()) << "no empty picture where a part would be";

  // Stage 9 is the last of the ten, so there is no next stage to announce.
  Win(false, 9);
  EXPECT_EQ(servant->unlockHeading->text, "LADDER CLEARED");

  // Each fighter has a separate record, so the second fighter's progress does not stop this win: 1
  // is above the first fighter's 0.
  Win(true, 0);
  EXPECT_TRUE(servant->stageRecorded) << "the first win of a fresh ladder, at stage 0, is recorded";
  EXPECT_EQ(store->highsD["campaign1"]->data, 1);
}

TEST_F(ResultScreenTest, OutsideTheLadderAWinRecordsNothingAndADefeatOffersNoNextStage) {
  Win(true, 5, false);
  EXPECT_FALSE(servant->nextButton->activeSelf());
  EXPECT_FALSE(servant->stageRecorded);
  EXPECT_EQ(store->highsD["campaign1"]->data, 0);
  // The duel has just hidden the button; showing it again lets the check below prove that the
  // defeat hides it.
  servant->nextButton->SetActive(true);
  battle->campaignMode = true;
  servant->GameOver(false);
  servant->DelayedGameOver();
  EXPECT_EQ(servant->winText->text, "Defeat");
  EXPECT_FALSE(servant->nextButton->activeSelf());
  EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(ResultScreenTest, TheLadderGoesBackToItsFirstStageAfterTheLast) {
  battle->selectedStage = 8;
  battle->NextStage();
  EXPECT_EQ(battle->selectedStage, 9);
  battle->NextStage();
  EXPECT_EQ(battle->selectedStage, 0);
  battle->character1Chosen = false;
  battle->selectedStage = 9;
  // The opponent's record is picked by fighter and stage: the second fighter at stage 9 meets
  // ladder2_9.
  EXPECT_EQ(battle->GetOpponent(), Assets::Find<OpponentData>("arena/ladder2_9"));
}

}  // namespace
}  // namespace tc::test
