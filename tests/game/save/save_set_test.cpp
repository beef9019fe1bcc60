// Save-store values given before a run: each list's entries take their own kind of value, and a
// bad name or value writes nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "game/save/data_save_sentinel.h"
#include "game/save/save_set.h"
#include "game/save/save_store_lists.h"

namespace tc::test {
namespace {

// Turns name and value texts into typed entries of a settings store and checks what a save store
// built on top then reads. The four lists filled here are handed to ApplySaveSettings and later to
// DataSaveSentinel, so both sides work from the same names and defaults. Values pass from a
// settings vector into the memory store and from there into the component's maps. One bad pair
// holds back the good ones with it, and ParseSaveSetting is the separate step that cuts one text
// into a pair.
class SaveSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lists.currencies = {{"credits", 100, 0}};
    lists.equippedItems = {{"head", "rex_head"}};
    lists.upgrades = {{"rex_head", 0, 5}, {"dilo_head", -1, 5}};
    lists.highs = {{"endless", 10, 0}};
  }
  SaveStoreLists lists;
  MemorySettingsStore store;
};

TEST_F(SaveSettingsTest, EveryListTakesItsOwnKindOfValueAndTheStoreStartsFromThem) {
  // The left-hand name picks the kind of value: "head" takes an item name, while "dilo_head" is an
  // upgrade here and takes a level. "games" and "tutorial" stand in none of the four lists and are
  // accepted too.
  std::vector<SaveSetting> set = {{"credits", "5000"}, {"head", "dilo_head"}, {"dilo_head", "3"},
                                  {"endless", "-2"},   {"games", "4"},        {"tutorial", "1"}};
  std::string error;
  ASSERT_TRUE(ApplySaveSettings(lists, set, store, error)) << error;
  EXPECT_EQ(store.GetInt("credits", 0), 5000);
  EXPECT_EQ(store.GetString("head", ""), "dilo_head");
  EXPECT_EQ(store.GetInt("dilo_head", -1), 3);
  EXPECT_EQ(store.GetInt("endless", 0), -2);

  // The save store created afterwards reads them as the player's progress.
  Time::Reset();
  Services::SetSettings(&store);
  {
    World world;
    world.BeginBatch();
    auto* s = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    s->currencies = lists.currencies;
    s->equippedItems = lists.equippedItems;
    s->upgrades = lists.upgrades;
    s->highs = lists.highs;
    world.EndBatch();
    // The lists still hold the defaults 100, "rex_head" and -1, so these values can have come from
    // the store alone.
    EXPECT_EQ(s->currencyD["credits"]->data, 5000);
    EXPECT_EQ(s->equippedD["head"]->data, "dilo_head");
    EXPECT_EQ(s->upgradesD["dilo_head"]->data, 3);
    EXPECT_EQ(s->gamesPlayed, 4);
    EXPECT_TRUE(s->tutorialPlayed);
    DataSaveSentinel::instance.Reset();
  }
  // The store is a member of the fixture, so the global pointer to it is dropped before the
  // fixture goes.
  Services::SetSettings(nullptr);
}

TEST_F(SaveSettingsTest, ABadSettingNamesItselfAndNothingIsWritten) {
  struct Case {
    const char* what;
    SaveSetting bad;
    const char* named;
  } cases[] = {
      {"unknown name", {"hed", "dilo_head"}, "'hed'"},
      {"a level that is not a number", {"dilo_head", "three"}, "'three'"},
      {"a number with trailing text", {"credits", "12x"}, "'12x'"},
      {"an empty number", {"credits", ""}, "'credits'"},
  };
  for (const Case& c : cases) {
    MemorySettingsStore fresh;
    std::string error;
    // A good setting before the bad one must not be written either.
    EXPECT_FALSE(ApplySaveSettings(lists, {{"head", "archaeo_head"}, c.bad}, fresh, error)) << c.what;
    EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
    // "none" comes back when "head" has no entry.
    EXPECT_EQ(fresh.GetString("head", "none"), "none") << c.what;
  }
}

TEST_F(SaveSettingsTest, NameAndValueSplitAtTheFirstEqualsSign) {
  struct Case {
    const char* text;
    bool ok;
    const char* name;
    const char* value;
  } cases[] = {
      {"head=dilo_head", true, "head", "dilo_head"},
      {"pattern=a=b", true, "pattern", "a=b"},
      {"credits=", true, "credits", ""},
      {"=5", false, "", ""},
      {"credits", false, "", ""},
  };
  for (const Case& c : cases) {
    SaveSetting s;
    EXPECT_EQ(ParseSaveSetting(c.text, s), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(s.first, c.name) << c.text;
      EXPECT_EQ(s.second, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace tc::test
