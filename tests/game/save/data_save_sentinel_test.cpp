// The save store: load order and defaults, every operation with its write-through, the
// singleton, wiping, and saves that fail and are retried.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/sqlite_settings_store.h"
#include "game/save/data_save_sentinel.h"

namespace tc::test {
namespace {

// Runs the save component against an in-memory settings store that counts flushes and can be told
// to fail them. The configured lists are set first, loading happens when the batch ends and lets
// stored keys override them, and an accepted operation then changes the record, writes the keys
// and flushes. The checks therefore compare the record in memory, the key in the store and the
// flush count. The fixture registers its store as the global settings service and clears it
// afterwards. The last tests set up their own worlds, one with the shipped lists and two on a real
// SQLite file.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Services::SetSettings(&store);
  }
  // Runs before the fixture's members are destroyed, so the global pointer is cleared while the
  // store it points to still exists.
  void TearDown() override { Services::SetSettings(nullptr); }

  /// A store configured like the game's, created in one batch so the lists are set before Created.
  DataSaveSentinel* MakeStore(const char* name = "Save") {
    world.BeginBatch();
    auto* s = world.CreateObject(name)->AddComponent<DataSaveSentinel>();
    s->currencies = {{"credits", 100, 0}, {"gems", 3, 0}};
    s->equippedItems = {{"head", "rex_head"}, {"pattern", "plain"}};
    // The fields are name, value and limit. A level of -1 is a locked item and 0 a bought one;
    // mainhp starts one step below its limit of 10.
    s->upgrades = {{"rex_head", 0, 5}, {"dilo_head", -1, 5}, {"mainhp", 9, 10}};
    s->highs = {{"endless", 10, 0}, {"campaign1", 0, 0}};
    world.EndBatch();
    return s;
  }

  MemorySettingsStore store;
  World world;
};

TEST_F(SaveStoreTest, FirstLaunchStartsFromTheConfiguredValuesAndZeroedFixedValues) {
  auto* s = MakeStore();
  EXPECT_EQ(s->gamesPlayed, 0);
  EXPECT_EQ(s->rated, 0);
  EXPECT_EQ(s->playerLevel, 0);
  EXPECT_FALSE(s->tutorialPlayed);
  EXPECT_EQ(s->currencyD.at("credits")->data, 100);
  EXPECT_EQ(s->equippedD.at("head")->data, "rex_head");
  EXPECT_EQ(s->upgradesD.at("dilo_head")->data, -1);
  EXPECT_EQ(s->highsD.at("endless")->data, 10);
  EXPECT_EQ(store.flushCount, 0) << "loading writes nothing";
}

TEST_F(SaveStoreTest, LoadsEveryStoredValueOverTheConfiguredOnes) {
  // Values go in before MakeStore because loading happens inside it. Keys carry no prefix for
  // their list, so currencies, slots, highs and upgrades share one set of names with the fixed
  // values.
  store.SetInt("games", 7);
  store.SetInt("rated", 1);
  store.SetInt("playerLevel", 3);
  store.SetInt("tutorial", 1);
  store.SetInt("credits", 4200);
  store.SetString("head", "dilo_head");
  store.SetInt("endless", 999);
  store.SetInt("dilo_head", 2);
  auto* s = MakeStore();
  EXPECT_EQ(s->gamesPlayed, 7);
  EXPECT_EQ(s->rated, 1);
  EXPECT_EQ(s->playerLevel, 3);
  EXPECT_TRUE(s->tutorialPlayed);
  EXPECT_EQ(s->currencyD.at("credits")->data, 4200);
  EXPECT_EQ(s->currencyD.at("gems")->data, 3) << "an absent key keeps the configured value";
  EXPECT_EQ(s->equippedD.at("head")->data, "dilo_head");
  EXPECT_EQ(s->highsD.at("endless")->data, 999);
  EXPECT_EQ(s->upgradesD.at("dilo_head")->data, 2);
}

TEST_F(SaveStoreTest, ATutorialValueOtherThanOneReadsAsNotPlayedAndIsSavedAsZero) {
  store.SetInt("tutorial", 2);
  auto* s = MakeStore();
  EXPECT_FALSE(s->tutorialPlayed);
  s->SaveData();
  // The -1 default tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("tutorial", -1), 0);
}

// The indexes hold pointers into the lists, so a change through either side shows in the other.
// Anything that moves a list's elements after loading would leave the index pointing at the wrong
// place.
TEST_F(SaveStoreTest, IndexesHoldTheListRecordsThemselves) {
  auto* s = MakeStore();
  s->currencies[0].data = 5;
  EXPECT_EQ(s->currencyD.at("credits")->data, 5);
  s->upgradesD.at("mainhp")->data = 1;
  EXPECT_EQ(s->upgrades[2].data, 1);
}

TEST_F(SaveStoreTest, EverySaveWritesEveryKeyAndFlushes) {
  auto* s = MakeStore();
  s->SaveData();
  EXPECT_EQ(store.flushCount, 1);
  EXPECT_FALSE(store.HasUnflushedChanges());
  // The default has to be a number no key holds: -1 would not do, since dilo_head is really saved
  // as -1.
  for (const char* key : {"games", "rated", "playerLevel", "tutorial", "credits", "gems", "endless", "campaign1",
                          "rex_head", "dilo_head", "mainhp"})
    EXPECT_NE(store.GetInt(key, -12345), -12345) << key;
  EXPECT_EQ(store.GetString("pattern", ""), "plain");
}

struct UseCase {
  const char* name;
  int balance;
  int amount;
  bool taken;
  int after;
};

class UseCurrencyTest : public SaveStoreTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(UseCurrencyTest, TakesOnlyWhatTheBalanceCovers) {
  const UseCase& c = GetParam();
  // The balance goes in through the store, so after a refused purchase the key is still there to
  // compare. The flush count is read after this setup, so only the purchase itself is counted.
  store.SetInt("credits", c.balance);
  store.Flush();
  auto* s = MakeStore();
  int flushes = store.flushCount;
  EXPECT_EQ(s->UseCurrency("credits", c.amount), c.taken);
  EXPECT_EQ(s->currencyD.at("credits")->data, c.after);
  EXPECT_EQ(store.GetInt("credits", -1), c.after);
  EXPECT_EQ(store.flushCount, flushes + (c.taken ? 1 : 0)) << "a refused purchase writes nothing";
}

// Exact shows that a balance equal to the price is enough. Zero is accepted and still flushes.
// NegativeRefused needs its own rule, because 50 does cover -100 and taking it would raise the
// balance to 150.
INSTANTIATE_TEST_SUITE_P(Cases, UseCurrencyTest,
                         ::testing::Values(UseCase{"Exact", 300, 300, true, 0},
                                           UseCase{"OneShort", 299, 300, false, 299},
                                           UseCase{"Plenty", 1000, 300, true, 700},
                                           UseCase{"Zero", 0, 0, true, 0},
                                           UseCase{"NegativeRefused", 50, -100, false, 50}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveStoreTest, AddCurrencyHasNoUpperLimitButNeverWrapsAround) {
  auto* s = MakeStore();
  s->AddCurrency("credits", 250);
  EXPECT_EQ(store.GetInt("credits", -1), 350);
  // 350 plus the largest int does not fit in an int, so the balance stops at the maximum instead
  // of turning negative. The configured limit of 0 plays no part for currencies: 100 + 250 above
  // gave 350.
  s->AddCurrency("credits", std::numeric_limits<int>::max());
  EXPECT_EQ(s->currencyD.at("credits")->data, std::numeric_limits<int>::max());
}

struct UpgradeCase {
  const char* name;
  int level;
  int limit;
  int amount;
  int after;
};

class AddUpgradeTest : public SaveStoreTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(AddUpgradeTest, ComparesOnlyTheLevelBeforeTheStepAndSavesInEveryCase) {
  const UpgradeCase& c = GetParam();
  auto* s = MakeStore();
  IntNamedData* e = s->upgradesD.at("mainhp");
  // Level and limit are set on the loaded record, so the store has no mainhp key until AddUpgrade
  // saves. That is how a row whose level stays the same still proves that a save took place.
  e->data = c.level;
  e->dataLimit = c.limit;
  int flushes = store.flushCount;
  s->AddUpgrade("mainhp", c.amount);
  EXPECT_EQ(e->data, c.after);
  EXPECT_EQ(store.GetInt("mainhp", -99), c.after);
  EXPECT_EQ(store.flushCount, flushes + 1);
}

// The step is added whole whenever the old level is below the limit: 9 is below 10, so a step of 3
// gives 12, past the limit. A locked item at -1 is below a limit of 0 and becomes 0, after which 0
// is no longer below 0 and the level stays.
INSTANTIATE_TEST_SUITE_P(Cases, AddUpgradeTest,
                         ::testing::Values(UpgradeCase{"AtLimit", 10, 10, 1, 10},
                                           UpgradeCase{"OneBelowLimitBigStep", 9, 10, 3, 12},
                                           UpgradeCase{"LockedToBought", -1, 0, 1, 0},
                                           UpgradeCase{"BoughtAtLimitZero", 0, 0, 1, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

struct HighCase {
  const char* name;
  int stored;
  float offered;
  bool better;
  int after;
};

class SetHighTest : public SaveStoreTest, public ::testing::WithParamInterface<HighCase> {};

// The offer is compared as a float and truncated only when stored. So 10.5 beats 10, returns true
// and flushes, yet the record still reads 10.
TEST_P(SetHighTest, KeepsOnlyAStrictlyGreaterValueTruncated) {
  const HighCase& c = GetParam();
  store.SetInt("endless", c.stored);
  store.Flush();
  auto* s = MakeStore();
  int flushes = store.flushCount;
  EXPECT_EQ(s->SetHigh("endless", c.offered), c.better);
  EXPECT_EQ(s->highsD.at("endless")->data, c.after);
  EXPECT_EQ(store.flushCount, flushes + (c.better ? 1 : 0));
}

// Truncation goes toward zero, so -2.9 beats -5 and is stored as -2. 1e20 is held to the largest
// int, as converting it directly would be undefined. NaN is greater than nothing, so it is refused
// without a flush.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetHighTest,
    ::testing::Values(HighCase{"Equal", 10, 10.0f, false, 10}, HighCase{"HalfAboveStoresSame", 10, 10.5f, true, 10},
                      HighCase{"TruncatesTowardZero", 5, 10.9f, true, 10}, HighCase{"Lower", 10, 9.0f, false, 10},
                      HighCase{"NegativeTruncatesUp", -5, -2.9f, true, -2},
                      HighCase{"HugeStopsAtIntRange", 0, 1e20f, true, std::numeric_limits<int>::max()},
                      HighCase{"NotANumber", 0, std::nanf(""), false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveStoreTest, AddHighAddsTheTruncatedAmount) {
  auto* s = MakeStore();
  s->AddHigh("endless", 2.9f);
  EXPECT_EQ(store.GetInt("endless", -1), 12);
  // The amount is truncated before the sum: -2.9 becomes -2 and 12 goes back to 10. Truncating the
  // sum instead would turn 9.1 into 9.
  s->AddHigh("endless", -2.9f);
  EXPECT_EQ(s->highsD.at("endless")->data, 10);
}

TEST_F(SaveStoreTest, AddGameAsksForARatingOnlyOnTheFifthGame) {
  auto* s = MakeStore();
  // Game 5 returns true and sets rated, which the loop runs past to show that games 6 to 8 stay
  // quiet.
  for (int game = 1; game <= 8; ++game) {
    EXPECT_EQ(s->AddGame(), game == 5) << "game " << game;
    EXPECT_EQ(store.GetInt("games", -1), game);
  }
  EXPECT_EQ(s->rated, 1);
}

TEST_F(SaveStoreTest, AddGameNeverAsksAgainOnceRated) {
  store.SetInt("games", 2);
  store.SetInt("rated", 1);
  auto* s = MakeStore();
  // Starting from 2, these calls count games 3 to 6 and so pass the fifth, where an unrated player
  // would be asked.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(s->AddGame());
}

TEST_F(SaveStoreTest, FixedValueOperationsSave) {
  auto* s = MakeStore();
  s->PlayTutorial();
  s->LevelUp();
  s->LevelUp();
  s->EquipItem("head", "archaeo_head");
  s->SetMission("any", 3);
  EXPECT_EQ(store.GetInt("tutorial", -1), 1);
  EXPECT_EQ(store.GetInt("playerLevel", -1), 2);
  EXPECT_EQ(store.GetString("head", ""), "archaeo_head");
  EXPECT_FALSE(store.HasUnflushedChanges());
  EXPECT_EQ(store.GetInt("any", -1), -1) << "missions are not stored";
}

TEST_F(SaveStoreTest, WipeKeepsNamedValuesInMemoryAndZeroesTheFixedOnes) {
  store.SetInt("games", 9);
  store.SetInt("tutorial", 1);
  store.SetInt("credits", 777);
  store.Flush();
  auto* s = MakeStore();
  // Wiping removes the keys and reads again, with the current named values as defaults and 0 for
  // the fixed ones. Credits therefore stay at 777 rather than going back to the configured 100,
  // and the next save writes them out again.
  s->WipeData();
  EXPECT_EQ(s->gamesPlayed, 0);
  EXPECT_FALSE(s->tutorialPlayed);
  EXPECT_EQ(s->currencyD.at("credits")->data, 777) << "the in-memory balance is the default of its read";
  EXPECT_EQ(store.GetInt("credits", -1), -1) << "the key itself is gone";
  s->SaveData();
  EXPECT_EQ(store.GetInt("credits", -1), 777);
  EXPECT_EQ(store.GetInt("games", -1), 0);
}

TEST_F(SaveStoreTest, AFailedSaveIsReportedKeptAndCarriedByTheNextSave) {
  auto* s = MakeStore();
  LogCapture log;
  store.failFlushes = true;
  s->AddCurrency("credits", 50);
  // The second failure falls in the same pending spell, so it adds to the balance, 100 + 50 + 25 =
  // 175, but not to the log.
  s->AddCurrency("credits", 25);
  EXPECT_TRUE(s->savePending);
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once, not on every retry";
  EXPECT_EQ(s->currencyD.at("credits")->data, 175) << "the earned credits stay in memory";
  EXPECT_TRUE(store.HasUnflushedChanges());

  store.failFlushes = false;
  // A save writes all the keys, so equipping an item also carries the credits that failed earlier.
  s->EquipItem("pattern", "spots");
  EXPECT_FALSE(s->savePending);
  EXPECT_FALSE(store.HasUnflushedChanges());
  store.SimulateRelaunch();
  EXPECT_EQ(store.GetInt("credits", -1), 175);
}

TEST_F(SaveStoreTest, APendingSaveGetsALastTryWhenTheStoreGoesAway) {
  auto* s = MakeStore();
  store.failFlushes = true;
  s->AddCurrency("credits", 5);
  store.failFlushes = false;
  world.Destroy(&s->object());
  // No frame runs after flushes work again, so the write can only come from the store's removal
  // and not from a timed retry.
  world.FlushDestroyed();
  store.SimulateRelaunch();
  EXPECT_EQ(store.GetInt("credits", -1), 105);
}

TEST_F(SaveStoreTest, UnknownNamesAreReportedAndChangeNothing) {
  auto* s = MakeStore();
  LogCapture log;
  EXPECT_FALSE(s->UseCurrency("doubloons", 1));
  EXPECT_FALSE(s->SetHigh("nope", 5));
  s->AddUpgrade("nothing", 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Save store has no currency named 'doubloons'"));
  EXPECT_EQ(s->currencyD.size(), 2u);
  EXPECT_EQ(s->upgradesD.count("nothing"), 0u) << "the store never creates entries";
}

TEST_F(SaveStoreTest, ARepeatedNameIsReportedAndTheFirstEntryIsIndexed) {
  // The capture has to exist before the batch ends, since the lists are checked for repeats while
  // loading.
  LogCapture log;
  world.BeginBatch();
  auto* s = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
  s->currencies = {{"credits", 1, 0}};
  // Names must be unique across the lists and the fixed values, because entries with the same name
  // would share one key and overwrite each other. The currency keeps "credits" as the list taken
  // first.
  s->highs = {{"credits", 2, 0}, {"games", 0, 0}};
  world.EndBatch();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'credits' in highs is already used by currencies"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'games' in highs is already used by the fixed values"));
  EXPECT_EQ(s->currencyD.at("credits"), &s->currencies[0]);
}

TEST_F(SaveStoreTest, OneStoreLivesAcrossScenesAndALaterCopyRemovesItself) {
  // The loader stands in for a scene that brings its own save object, which has to give way to the
  // one already registered in instance.
  world.SetSceneLoader([](World& w, const std::string&) {
    w.BeginBatch();
    w.CreateObject("Save again")->AddComponent<DataSaveSentinel>();
    w.EndBatch();
    return true;
  });
  auto* first = MakeStore();
  EXPECT_EQ(DataSaveSentinel::instance.Get(), first);
  world.LoadSceneNow("Next");
  // One frame passes before the checks, which then expect the copy's whole object to be gone and
  // not just its component.
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_EQ(DataSaveSentinel::instance.Get(), first);
  EXPECT_EQ(world.FindAll<DataSaveSentinel>().size(), 1u);
  EXPECT_EQ(world.FindRoot("Save again"), nullptr);
}

TEST(SaveStoreLists, TheShippedListsHoldEveryFixedNameOnce) {
  Content::SetRoot(TC_CONTENT_DIR);
  std::string error;
  auto* lists = Assets::Find<SaveStoreLists>("save_store", &error);
  ASSERT_NE(lists, nullptr) << error;
  MemorySettingsStore store;
  Services::SetSettings(&store);
  {
    // The inner block destroys the world while the settings store is still registered and alive.
    World world;
    LogCapture log;
    world.BeginBatch();
    auto* s = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    s->lists = AssetRef<SaveStoreLists>(lists);
    world.EndBatch();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
    EXPECT_EQ(s->currencyD.count("credits"), 1u);
    for (const char* high : {"endless", "campaign1", "campaign2"}) EXPECT_EQ(s->highsD.count(high), 1u) << high;
    for (const char* slot : {"head", "body", "arms", "legs", "atlas", "pattern"}) {
      ASSERT_EQ(s->equippedD.count(slot), 1u) << slot;
      // Whatever starts equipped is a known item that starts bought.
      const std::string& item = s->equippedD.at(slot)->data;
      ASSERT_EQ(s->upgradesD.count(item), 1u) << slot << " holds " << item;
      EXPECT_EQ(s->upgradesD.at(item)->data, 0) << item;
    }
  }
  Services::SetSettings(nullptr);
}

TEST(SaveStoreOnDisk, ProgressSurvivesARelaunchOnTheSqliteStore) {
  // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/tc-save-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/save.db";
  // One call is one run of the game: it opens the file, loads, plays, and destroys the world
  // before the service is cleared and the file is closed. Nothing in memory passes from one call
  // to the next.
  auto launch = [&](auto&& play) {
    SqliteSettingsStore file(path);
    Services::SetSettings(&file);
    {
      World world;
      world.BeginBatch();
      auto* s = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
      // The configured values are all 0, so what the second launch reads, such as 320 credits, can
      // only come from the file.
      s->currencies = {{"credits", 0, 0}};
      s->highs = {{"endless", 0, 0}};
      s->upgrades = {{"mainhp", 0, 10}};
      world.EndBatch();
      play(*s);
    }
    Services::SetSettings(nullptr);
  };
  launch([](DataSaveSentinel& s) {
    s.AddCurrency("credits", 320);
    s.SetHigh("endless", 1234.7f);
    s.AddUpgrade("mainhp", 1);
    s.AddGame();
  });
  launch([](DataSaveSentinel& s) {
    EXPECT_EQ(s.currencyD.at("credits")->data, 320);
    EXPECT_EQ(s.highsD.at("endless")->data, 1234);
    EXPECT_EQ(s.upgradesD.at("mainhp")->data, 1);
    EXPECT_EQ(s.gamesPlayed, 1);
  });
  std::filesystem::remove_all(dir);
}

// Another program holds the file's write lock: the save fails at once (no frame waits for it),
// stays pending, and goes through by itself once the lock is gone, with no new save to carry it.
TEST(SaveStoreOnDisk, ASaveThatMetALockIsRetriedWhileTheGameRuns) {
  char dir[] = "/tmp/tc-save-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/save.db";
  {
    SqliteSettingsStore file(path);
    Services::SetSettings(&file);
    World world;
    world.headless = true;
    world.BeginBatch();
    auto* s = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    s->currencies = {{"credits", 0, 0}};
    world.EndBatch();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the
    // component's own save is turned away until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    s->AddCurrency("credits", 320);
    EXPECT_TRUE(s->savePending);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "locked")) << log.Text();
    // A second of frames with the lock held: the save has to stay pending whether or not a retry
    // falls within it.
    for (int frame = 0; frame < 60; ++frame) world.RunFrame(1.0f / 60);
    EXPECT_TRUE(s->savePending) << "the lock is still held";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    float waited = 0;
    // Only frames run here, with no new operation, so a retry has to clear the flag. The
    // ten-second bound keeps a save that never succeeds from hanging the test.
    for (; s->savePending && waited < 10; waited += 1.0f / 60) world.RunFrame(1.0f / 60);
    EXPECT_FALSE(s->savePending);
    // The wait is at most one retry interval, plus 0.1 seconds, or six frames, of slack.
    EXPECT_LE(waited, DataSaveSentinel::kSaveRetrySeconds + 0.1f);
    Services::SetSettings(nullptr);
  }
  // A new store opened on the same path reads the balance from disk, not from the memory of the
  // one that saved it.
  EXPECT_EQ(SqliteSettingsStore(path).GetInt("credits", 0), 320);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tc::test
