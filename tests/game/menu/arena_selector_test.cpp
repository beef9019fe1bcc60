// The arena's front door: the ladder's locked, open and won stages from the saved furthest win,
// the parts a win unlocks, the fighter cards, and what picking a stage or a fighter's parts
// hands to the arena.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/menu_navigator.h"
#include "engine/ui/text.h"
#include "game/arena/battle_sentinel.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/menu/arena_selector.h"
#include "game/menu/main_menu_master.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc::test {
namespace {

// A catalogue record as the menu reads it: `slot` goes into the type, and the display name is
// built from the part's own name, so an expected text shows which record was found. The icon is
// only referred to and stays with the caller.
std::unique_ptr<UpgradeData> Part(const std::string& name, const std::string& slot, Sprite* icon) {
  auto u = std::make_unique<UpgradeData>();
  u->assetName = "catalog/" + name;
  u->upgradeName = name;
  u->type = slot;
  u->itemName = "Name of " + name;
  u->itemIcon = AssetRef<Sprite>(icon);
  return u;
}

/// The menu built in code: save store, catalogue, the battle sentinel, the menu's pages, two
/// fighter cards (the second with its four unlockable parts) and the ten stage cards.
class ArenaSelectorTest : public ::testing::Test {
 protected:
  // Only the outside world is prepared here: the settings store, the list of existing scenes and
  // the parts. The menu itself comes from Build, which a test calls once it knows the state it
  // wants the menu to start in.
  void SetUp() override {
    Time::Reset();
    Services::SetSettings(&store);
    savedExists = SceneChangeSentinel::SceneExists();
    // The check is a static hook that captures this fixture, so TearDown has to put the old one
    // back before the fixture is gone. It reads `scenes` at the moment of each call.
    SceneChangeSentinel::SceneExists() = [this](std::string_view n) { return scenes.count(std::string(n)) > 0; };
    headIcon.name = "raptor_head";
    // "raptor_" is seven characters long, so p + 7 is the bare slot: "raptor_head" becomes type
    // "fighter1_head", which matches the slot keys in Build.
    for (const char* p : {"raptor_head", "raptor_body", "raptor_arms", "raptor_legs"})
      parts.push_back(Part(p, std::string("fighter1_") + (p + 7), &headIcon));
    // These land at indices 4 to 7, after the four raptor parts, and Build hands them to the
    // second fighter in this order. The order decides which stage unlocks which part.
    for (const char* p : {"spino_arms_elite", "spino_legs_elite", "spino_head_elite", "spino_body_elite"})
      parts.push_back(Part(p, "fighter2_part", &headIcon));
  }
  void TearDown() override {
    // The world goes first, while the store and the scene hook its components may use are still in
    // place.
    world.reset();
    SceneChangeSentinel::SceneExists() = savedExists;
    Services::SetSettings(nullptr);
  }

  /// `arena` sets the battle sentinel up as an earlier scene left it.
  void Build(std::vector<std::string> history = {}, std::function<void(BattleSentinel&)> arena = {}) {
    // A test may call Build twice to play a scene change: the assignment destroys the earlier
    // world before anything is put into the new one, and the raw pointers below are all set again.
    // Pointers a test took from the first world are dead after that.
    world = std::make_unique<World>();
    World& w = *world;
    // Accepts any scene name and builds nothing, so a test only looks at which scene was asked
    // for.
    w.SetSceneLoader([](World&, const std::string&) { return true; });
    // One batch around everything, so the menu starts only once its cards, pages and the state
    // left by the earlier scene are all in place.
    w.BeginBatch();
    save = w.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    // One record per ladder. The keys are the ones the fighter cards name in ladderSave, and
    // SetRecord looks them up by the same names.
    save->highs = {{"campaign1", 0, 0}, {"campaign2", 0, 0}};
    save->equippedItems = {{"fighter1_head", "raptor_head"}, {"fighter1_body", "raptor_body"},
                           {"fighter1_arms", "raptor_arms"}, {"fighter1_legs", ""}};
    catalogue = w.CreateObject("Catalogue")->AddComponent<DataStorageSentinel>();
    for (auto& p : parts) catalogue->upgrades.push_back(AssetRef<UpgradeData>(p.get()));
    battle = w.CreateObject("Battle")->AddComponent<BattleSentinel>();
    if (arena) arena(*battle);
    // The changer exists only for tests that pretend to come from another scene. The last entry of
    // the history is the scene the player is in now, and the one before it is where they came
    // from. Without a changer the tests read the requested scene from pendingScene.
    if (!history.empty()) {
      SceneChangeSentinel* changer = w.CreateObject("Changer")->AddComponent<SceneChangeSentinel>();
      changer->scenes = history;
    }
    SceneObject* pages = w.CreateObject("Canvas");
    // The order matters: the navigator below is added to the page at index 2, which has to be the
    // ladder.
    for (const char* p : {"Menu", "Fighters", "Ladder"}) w.CreateObject(p, pages);
    SceneObject* m = w.CreateObject("Menu");
    menu = m->AddComponent<MainMenuMaster>();
    menu->pages = pages;
    selector = m->AddComponent<ArenaSelector>();
    for (int f = 1; f <= 2; ++f) {
      SceneObject* c = w.CreateObject(f == 1 ? "Raptor" : "Spino");
      FighterCard* card = c->AddComponent<FighterCard>();
      card->fighter = f;
      card->fighterName = f == 1 ? "RAPTOR" : "SPINO";
      card->ladderSave = f == 1 ? "campaign1" : "campaign2";
      const std::string prefix = "fighter" + std::to_string(f) + "_";
      // The slot keys follow the pattern "fighter1_head". Their order, head, body, arms, legs, is
      // also the order of the lines on the card.
      card->partSlots = {prefix + "head", prefix + "body", prefix + "arms", prefix + "legs"};
      // Only the second fighter has parts to win. The first keeps an empty list.
      if (f == 2)
        for (size_t i = 4; i < 8; ++i) card->unlocks.push_back(AssetRef<UpgradeData>(parts[i].get()));
      card->portrait = w.CreateObject("Portrait", c)->AddComponent<Image>();
      card->nameText = w.CreateObject("Name", c)->AddComponent<Text>();
      card->partsText = w.CreateObject("Parts", c)->AddComponent<Text>();
      card->progressText = w.CreateObject("Progress", c)->AddComponent<Text>();
      selector->fighters.push_back(card);
    }
    for (int i = 0; i < ArenaLadder::kStages; ++i) {
      SceneObject* s = w.CreateObject("Stage" + std::to_string(i + 1));
      ArenaStageCard* card = s->AddComponent<ArenaStageCard>();
      // Stages count from 0 in the code, while the object names count from 1.
      card->stage = i;
      card->button = w.CreateObject("Button", s)->AddComponent<Button>();
      card->difficultyText = w.CreateObject("Difficulty", s)->AddComponent<Text>();
      card->opponentText = w.CreateObject("Opponent", s)->AddComponent<Text>();
      card->lock = w.CreateObject("Lock", s);
      card->wonMark = w.CreateObject("Won", s);
      card->unlockRow = w.CreateObject("Unlock", s);
      // The icon and the text are children of the row, so hiding the row hides both.
      card->unlockIcon = w.CreateObject("Icon", card->unlockRow.Get())->AddComponent<Image>();
      card->unlockText = w.CreateObject("Text", card->unlockRow.Get())->AddComponent<Text>();
      selector->stages.push_back(card);
    }
    selector->ladderTitle = w.CreateObject("Title")->AddComponent<Text>();
    selector->ladderNavigator = pages->children()[2]->AddComponent<MenuNavigator>();
    w.EndBatch();
    // The first frame lets the components start, so after Build the menu has already chosen its
    // opening page.
    w.RunFrame(Time::kHeadlessFrameTime);
  }

  // Writes the record straight into the loaded save. The cards do not follow by themselves: a test
  // has to call ChooseFighter or Open afterwards to have them redrawn. An unknown ladder name
  // throws from at().
  void SetRecord(const char* ladder, int stagesWon) { save->highsD.at(ladder)->data = stagesWon; }
  /// The ladder as the cards show it: W won, O open, L locked; checks that the lock, the won mark
  /// and the button agree with the state.
  std::string Shown() {
    std::string s;
    for (const Ref<ArenaStageCard>& r : selector->stages) {
      ArenaStageCard* c = r.Get();
      const bool locked = c->lock->activeSelf();
      const bool won = c->wonMark->activeSelf();
      const bool pressable = c->button->interactable;
      // Lock, won mark and button have to fit together. A card that shows its lock but can still
      // be pressed, for example, gives '?', and the comparison then fails at exactly that stage.
      if (locked && !won && !pressable) s += 'L';
      else if (!locked && won && pressable) s += 'W';
      else if (!locked && !won && pressable) s += 'O';
      else s += '?';
    }
    return s;
  }
  SceneObject* Page(const char* name) const {
    for (SceneObject* p : menu->pages->children())
      if (p->name == name) return p;
    // Null when no page has that name. The tests use the result unchecked, so the names they pass
    // must be among the three made in Build.
    return nullptr;
  }

  std::set<std::string> scenes{"Entrance", "Upgrades", "Arena"};
  std::function<bool(std::string_view)> savedExists;
  MemorySettingsStore store;
  Sprite headIcon;
  std::vector<std::unique_ptr<UpgradeData>> parts;
  // Declared after the store, the sprite and the parts, because members are destroyed in reverse
  // order and the world holds references to them.
  std::unique_ptr<World> world;
  DataSaveSentinel* save = nullptr;
  DataStorageSentinel* catalogue = nullptr;
  BattleSentinel* battle = nullptr;
  MainMenuMaster* menu = nullptr;
  ArenaSelector* selector = nullptr;
};

TEST_F(ArenaSelectorTest, TheLadderOpensOneStageBeyondTheFurthestWon) {
  // The record counts the stages won from the bottom (the furthest won + 1; 0: none).
  struct Case {
    int record;
    const char* shown;
  } cases[] = {
      {0, "OLLLLLLLLL"},    // a fresh save: only the first stage
      {1, "WOLLLLLLLL"},    //
      {5, "WWWWWOLLLL"},    //
      {9, "WWWWWWWWWO"},    // the last stage opens
      {10, "WWWWWWWWWW"},   // the whole ladder won
      {42, "WWWWWWWWWW"},   // a record past the ladder (a stored value from elsewhere)
      {-7, "OLLLLLLLLL"},   // a record below "none": the first stage stays open
  };
  Build();
  // One menu serves all the records, since choosing a fighter reads the record afresh. A record of
  // 5 means stages 0 to 4 are won, 5 is open and 6 to 9 are locked. Values outside the ladder act
  // like the nearest end: 42 like 10, and -7 like 0.
  for (const Case& c : cases) {
    SetRecord("campaign1", c.record);
    selector->ChooseFighter(1);
    EXPECT_EQ(Shown(), c.shown) << "record " << c.record;
  }
}

TEST_F(ArenaSelectorTest, EachFighterHasItsOwnLadder) {
  Build();
  SetRecord("campaign1", 6);
  SetRecord("campaign2", 0);
  // The fighter with the empty record comes first, so the second choice has to turn locked cards
  // back into won ones and not merely add to what is shown.
  selector->ChooseFighter(2);
  EXPECT_EQ(Shown(), "OLLLLLLLLL");
  EXPECT_EQ(selector->ladderTitle->text, "SPINO LADDER");
  selector->ChooseFighter(1);
  EXPECT_EQ(Shown(), "WWWWWWOLLL");
  // Six stages won means indices 0 to 5, so index 6 is the open one and gets the focus.
  EXPECT_EQ(selector->ladderNavigator->focused.Get(), selector->stages[6]->button.Get())
      << "the keys start on the stage to play next";
  EXPECT_TRUE(Page("Ladder")->activeSelf());
  EXPECT_FALSE(Page("Fighters")->activeSelf());
}

TEST_F(ArenaSelectorTest, StagesShowTheirDifficultyAndThePartTheirFirstWinUnlocks) {
  Build();
  selector->ChooseFighter(2);
  for (const Ref<ArenaStageCard>& c : selector->stages) EXPECT_EQ(c->opponentText->text, "");
  // Without opponent records the difficulty comes from the fixed plan: three stages each of easy,
  // medium and hard, then a single ultra.
  const char* difficulty[] = {"EASY", "EASY", "EASY", "MEDIUM", "MEDIUM", "MEDIUM", "HARD", "HARD", "HARD", "ULTRA"};
  // The four parts fall on the stages with index 1, 3, 5 and 7, in the order of the card's unlock
  // list. The null entries are stages whose row has to be hidden.
  const char* unlock[] = {nullptr, "spino_arms_elite", nullptr, "spino_legs_elite", nullptr,
                          "spino_head_elite", nullptr, "spino_body_elite", nullptr, nullptr};
  for (int i = 0; i < ArenaLadder::kStages; ++i) {
    ArenaStageCard* c = selector->stages[static_cast<size_t>(i)].Get();
    EXPECT_EQ(c->difficultyText->text, difficulty[i]) << "stage " << i;
    EXPECT_EQ(c->unlockRow->activeSelf(), unlock[i] != nullptr) << "stage " << i;
    if (unlock[i]) {
      EXPECT_EQ(c->unlockText->text, std::string("Name of ") + unlock[i]) << "stage " << i;
    }
  }
}

TEST_F(ArenaSelectorTest, AStageWithAnOpponentShowsItsNameAndItsOwnDifficulty) {
  OpponentData hard;
  hard.aiLevel = AILevel::Hard;
  hard.opponentName = "Mudwader";
  // The list has a single entry, so only stage 0 has an opponent and the other nine exercise the
  // fallback. It belongs to the second fighter, and choosing the first one later must clear the
  // name from the same cards.
  Build({}, [&](BattleSentinel& b) { b.campaignOpponents2 = {AssetRef<OpponentData>(&hard)}; });
  selector->ChooseFighter(2);
  EXPECT_EQ(selector->stages[0]->difficultyText->text, "HARD") << "the record's level, not the plan's";
  EXPECT_EQ(selector->stages[0]->opponentText->text, "Mudwader");
  // A stage the ladder has no record for keeps the plan.
  EXPECT_EQ(selector->stages[1]->difficultyText->text, "EASY");
  EXPECT_EQ(selector->stages[1]->opponentText->text, "");
  selector->ChooseFighter(1);
  EXPECT_EQ(selector->stages[0]->opponentText->text, "") << "the other fighter's ladder";
}

TEST_F(ArenaSelectorTest, AFighterCardShowsItsEquippedPartsPortraitAndProgress) {
  Build();
  SetRecord("campaign1", 3);
  // Open redraws the cards, so the record has to be set before it.
  selector->Open();
  EXPECT_TRUE(Page("Fighters")->activeSelf());
  FighterCard* raptor = selector->Card(1);
  EXPECT_EQ(raptor->nameText->text, "RAPTOR");
  // An empty slot reads "-" rather than hiding the line.
  EXPECT_EQ(raptor->partsText->text,
            "HEAD  Name of raptor_head\nBODY  Name of raptor_body\nARMS  Name of raptor_arms\nLEGS  -");
  EXPECT_EQ(raptor->portrait->sprite.Get(), &headIcon);
  EXPECT_EQ(raptor->progressText->text, "LADDER  3 / 10");
}

TEST_F(ArenaSelectorTest, AnOpenStageHandsFighterModeAndStageToTheArena) {
  Build();
  SetRecord("campaign2", 4);
  // Cleared beforehand so that the true read further down can only have been set by PlayStage.
  battle->campaignMode = false;
  selector->ChooseFighter(2);
  selector->PlayStage(4);
  // The arena knows the fighter only through this flag: true is the first one, false the second.
  EXPECT_FALSE(battle->character1Chosen);
  EXPECT_TRUE(battle->campaignMode);
  EXPECT_EQ(battle->selectedStage, 4);
  EXPECT_EQ(world->pendingScene(), "Arena");
}

TEST_F(ArenaSelectorTest, AWonStageCanBeFoughtAgainButALockedOneNot) {
  Build();
  SetRecord("campaign1", 4);
  selector->ChooseFighter(1);
  // With four stages won, index 4 is open and 6 is locked. The refused call must leave both the
  // scene and the selected stage untouched. Stage 2, already won, goes through.
  selector->PlayStage(6);
  EXPECT_EQ(world->pendingScene(), "");
  EXPECT_EQ(battle->selectedStage, 0);
  selector->PlayStage(2);
  EXPECT_TRUE(battle->character1Chosen);
  EXPECT_EQ(battle->selectedStage, 2);
  EXPECT_EQ(world->pendingScene(), "Arena");
}

TEST_F(ArenaSelectorTest, PartsOpensTheFighterShopAndTheMenuComesBackToItsLadder) {
  Build();
  selector->FighterShop(2);
  EXPECT_TRUE(battle->goToUpgradeMenu);
  EXPECT_FALSE(battle->character1Chosen);
  EXPECT_EQ(world->pendingScene(), "Upgrades");

  // The menu entered again (the sentinel kept across the load) opens the fighter's ladder.
  Build({"Entrance", "Upgrades", "Entrance"}, [](BattleSentinel& b) {
    b.goToUpgradeMenu = true;
    b.character1Chosen = false;
  });
  EXPECT_TRUE(Page("Ladder")->activeSelf());
  EXPECT_EQ(selector->chosenFighter, 2);
  EXPECT_FALSE(battle->goToUpgradeMenu);
}

TEST_F(ArenaSelectorTest, BackFromADuelOpensTheLadderOfTheFighterThatFought) {
  // The same flags as after the shop, but without goToUpgradeMenu: coming from the arena then ends
  // at the ladder, and no further scene change starts.
  Build({"Entrance", "Arena", "Entrance"}, [](BattleSentinel& b) { b.character1Chosen = false; });
  EXPECT_TRUE(Page("Ladder")->activeSelf());
  EXPECT_EQ(selector->chosenFighter, 2);
  EXPECT_FALSE(SceneChangeSentinel::instance->Fading()) << "the menu stays";
}

// The flag is the same as on the way back from the shop, but the scene before is "Arena". That
// makes the menu a stop on the way: it starts the change to the shop and leaves the flag set,
// since clearing it here would lose the way back to the ladder.
TEST_F(ArenaSelectorTest, TheDuelsQuickUpgradeGoesOnToTheFightersShopScreen) {
  Build({"Entrance", "Arena", "Entrance"}, [](BattleSentinel& b) {
    b.character1Chosen = false;
    b.goToUpgradeMenu = true;
  });
  ASSERT_TRUE(SceneChangeSentinel::instance);
  // With a changer in the world the target is read from the changer itself, as the change goes
  // through its fade.
  EXPECT_EQ(SceneChangeSentinel::instance->sceneName(), "Upgrades");
  EXPECT_TRUE(battle->goToUpgradeMenu) << "kept for the shop screen and the way back";
  EXPECT_FALSE(battle->character1Chosen);
}

TEST_F(ArenaSelectorTest, TheArenaEntryOpensTheFighterChoice) {
  Build();
  menu->Arena();
  EXPECT_TRUE(Page("Fighters")->activeSelf());
  // Choosing a fighter is a page of the menu, so nothing may be loaded yet.
  EXPECT_EQ(world->pendingScene(), "");
}

}  // namespace
}  // namespace tc::test
