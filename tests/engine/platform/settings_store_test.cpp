// What every settings store promises, run against the file store and the test store alike, so
// tests of the save data that use the memory store see the same behaviour the game gets.
#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/sqlite_settings_store.h"
#include "tests/engine/platform/settings_test_support.h"

namespace tc {
namespace {

using test::TempDir;

/// A store and what its next launch would see.
class Subject {
 public:
  virtual ~Subject() = default;
  virtual SettingsStore& store() = 0;
  /// The store as the next launch finds it, when the process ends now without another flush.
  virtual void Relaunch() = 0;
};

class MemorySubject : public Subject {
 public:
  SettingsStore& store() override { return store_; }
  void Relaunch() override { store_.SimulateRelaunch(); }

 private:
  MemorySettingsStore store_;
};

class SqliteSubject : public Subject {
 public:
  explicit SqliteSubject(std::string path) : path_(std::move(path)) { Relaunch(); }
  SettingsStore& store() override { return *store_; }
  void Relaunch() override {
    store_.reset();
    store_ = std::make_unique<SqliteSettingsStore>(path_);
    EXPECT_TRUE(store_->persistent());
  }

 private:
  std::string path_;
  std::unique_ptr<SqliteSettingsStore> store_;
};

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<Subject>(const TempDir&)> make;
  friend void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }
};

class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { subject_ = GetParam().make(dir_); }
  void TearDown() override { EXPECT_EQ(log_.Count(LogLevel::Error), 0) << log_.Text(); }

  SettingsStore& store() { return subject_->store(); }
  void Relaunch() { subject_->Relaunch(); }

  LogCapture log_;
  TempDir dir_;
  std::unique_ptr<Subject> subject_;
};

TEST_P(SettingsStoreContract, AbsentKeysReadTheirDefaults) {
  EXPECT_EQ(store().GetInt("credits", 250), 250);
  EXPECT_EQ(store().GetString("head", "rex_head"), "rex_head");
  store().SetInt("credits", 10);
  ASSERT_TRUE(store().Flush());
  store().DeleteAll();
  EXPECT_EQ(store().GetInt("credits", 250), 250);
  Relaunch();
  EXPECT_EQ(store().GetInt("credits", -3), -3);
}

TEST_P(SettingsStoreContract, ValuesSurviveARelaunchExactly) {
  struct IntCase {
    const char* key;
    int value;
  };
  const IntCase ints[] = {{"zero", 0}, {"minus one", -1}, {"largest", INT_MAX}, {"smallest", INT_MIN},
                          {"", 7}, {"ключ", 12}};
  struct StringCase {
    const char* name;
    std::string key;
    std::string value;
  };
  const StringCase strings[] = {
      {"empty", "empty", ""},
      {"utf-8", "pattern", "tiger ✓ stripes ü"},
      {"embedded nul", "nul", std::string("before\0after", 12)},
      {"long", "long", std::string(100000, 'x')},
      {"quote", "quote", "it's \"quoted\"; DROP TABLE settings;--"},
      {"nul in key", std::string("a\0b", 3), "x"},
  };
  for (auto& c : ints) store().SetInt(c.key, c.value);
  for (auto& c : strings) store().SetString(c.key, c.value);
  ASSERT_TRUE(store().Flush());
  Relaunch();
  for (auto& c : ints) EXPECT_EQ(store().GetInt(c.key, 99), c.value) << "int case '" << c.key << "'";
  for (auto& c : strings) EXPECT_EQ(store().GetString(c.key, "?"), c.value) << "string case " << c.name;
  // The NUL-bearing key is its own key, not "a".
  EXPECT_EQ(store().GetString("a", "absent"), "absent");
}

TEST_P(SettingsStoreContract, AKeyOfTheOtherKindReadsTheDefault) {
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> write;
    int intRead;
    std::string stringRead;
  };
  // Each case writes key "k"; reads use the defaults -5 and "dflt".
  const Case cases[] = {
      {"int read as string", [](SettingsStore& s) { s.SetInt("k", 42); }, 42, "dflt"},
      {"numeric string read as int", [](SettingsStore& s) { s.SetString("k", "42"); }, -5, "42"},
      {"int replaced by string", [](SettingsStore& s) { s.SetInt("k", 1); s.SetString("k", "one"); }, -5, "one"},
      {"string replaced by int", [](SettingsStore& s) { s.SetString("k", "one"); s.SetInt("k", 1); }, 1, "dflt"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    store().DeleteAll();
    c.write(store());
    EXPECT_EQ(store().GetInt("k", -5), c.intRead);
    EXPECT_EQ(store().GetString("k", "dflt"), c.stringRead);
    // The kind is stored, not guessed: the same answers after a relaunch.
    ASSERT_TRUE(store().Flush());
    Relaunch();
    EXPECT_EQ(store().GetInt("k", -5), c.intRead);
    EXPECT_EQ(store().GetString("k", "dflt"), c.stringRead);
  }
}

TEST_P(SettingsStoreContract, KindChangesAcrossSavedGenerations) {
  // A key saved as an int, then saved again as a string, must not come back as the old int.
  store().SetInt("slot", 3);
  ASSERT_TRUE(store().Flush());
  Relaunch();
  store().SetString("slot", "arms_b");
  ASSERT_TRUE(store().Flush());
  Relaunch();
  EXPECT_EQ(store().GetInt("slot", -1), -1);
  EXPECT_EQ(store().GetString("slot", ""), "arms_b");
}

TEST_P(SettingsStoreContract, WritesAreReadAtOnceButLastOnlyOnceFlushed) {
  store().SetInt("credits", 100);
  ASSERT_TRUE(store().Flush());
  store().SetInt("credits", 150);
  store().SetString("head", "horned");
  EXPECT_EQ(store().GetInt("credits", 0), 150);
  EXPECT_EQ(store().GetString("head", ""), "horned");
  Relaunch();
  EXPECT_EQ(store().GetInt("credits", 0), 100);
  EXPECT_EQ(store().GetString("head", "none"), "none");
}

TEST_P(SettingsStoreContract, DeleteAllLastsWithoutAFlushAndDropsStagedWrites) {
  store().SetInt("credits", 100);
  store().SetString("head", "horned");
  ASSERT_TRUE(store().Flush());
  store().SetInt("staged", 1);
  store().DeleteAll();
  EXPECT_EQ(store().GetInt("credits", 0), 0);
  EXPECT_EQ(store().GetInt("staged", 0), 0);
  // A wipe then a flush of nothing must not bring the staged write back.
  ASSERT_TRUE(store().Flush());
  Relaunch();
  EXPECT_EQ(store().GetInt("credits", 0), 0);
  EXPECT_EQ(store().GetString("head", "none"), "none");
  EXPECT_EQ(store().GetInt("staged", 0), 0);
}

TEST_P(SettingsStoreContract, WritesAfterDeleteAllNeedTheirOwnFlush) {
  store().SetInt("credits", 100);
  ASSERT_TRUE(store().Flush());
  store().DeleteAll();
  store().SetInt("games", 1);
  Relaunch();
  EXPECT_EQ(store().GetInt("credits", 0), 0);
  EXPECT_EQ(store().GetInt("games", 0), 0);
}

TEST_P(SettingsStoreContract, RewritingTheSameValueStillLasts) {
  // The file store skips unchanged keys; a value set back to what was saved must still be saved.
  store().SetInt("credits", 5);
  ASSERT_TRUE(store().Flush());
  store().SetInt("credits", 6);
  store().SetInt("credits", 5);
  ASSERT_TRUE(store().Flush());
  store().SetInt("credits", 7);
  ASSERT_TRUE(store().Flush());
  store().SetInt("credits", 5);
  ASSERT_TRUE(store().Flush());
  Relaunch();
  EXPECT_EQ(store().GetInt("credits", 0), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContract,
    ::testing::Values(
        StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemorySubject>(); }},
        StoreKind{"Sqlite",
                  [](const TempDir& dir) { return std::make_unique<SqliteSubject>(dir.File("settings.db")); }}),
    test::CaseName());

// The test store's failure switch: what callers' retry paths are tested with.
TEST(MemorySettingsStore, FailedFlushKeepsChangesUntilAGoodFlush) {
  MemorySettingsStore store;
  store.SetInt("credits", 10);
  ASSERT_TRUE(store.Flush());
  store.failFlushes = true;
  store.SetInt("credits", 20);
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.GetInt("credits", 0), 20);
  EXPECT_TRUE(store.HasUnflushedChanges());
  store.failFlushes = false;
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasUnflushedChanges());
  store.SimulateRelaunch();
  EXPECT_EQ(store.GetInt("credits", 0), 20);
  EXPECT_EQ(store.flushCount, 4);
  EXPECT_EQ(store.failedFlushCount, 2);
}

TEST(MemorySettingsStore, FailedWipeIsCarriedByTheNextGoodFlush) {
  MemorySettingsStore store;
  store.SetInt("credits", 10);
  ASSERT_TRUE(store.Flush());
  store.failFlushes = true;
  store.DeleteAll();
  EXPECT_EQ(store.GetInt("credits", 0), 0);
  EXPECT_TRUE(store.HasUnflushedChanges());
  store.failFlushes = false;
  ASSERT_TRUE(store.Flush());
  store.SimulateRelaunch();
  EXPECT_EQ(store.GetInt("credits", 0), 0);
  EXPECT_EQ(store.deleteAllCount, 1);
}

}  // namespace
}  // namespace tc
