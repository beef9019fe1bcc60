// The shipped catalogue: it loads cleanly, covers every upgrade the save store keeps, starts the
// hero at its base values, and names only specials the runner hero knows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/data/content.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/save_store_lists.h"
#include "tests/game/catalog/shipped_catalogue_fixture.h"

namespace tc::test {
namespace {

using ShippedCatalogueTest = ShippedCatalogueFixture;

// Holds the real catalogue and save-store lists, loaded anew by the fixture for each test, to the
// rules the game's look-ups depend on. Each test walks all the upgrades and compares them with
// fixed lists or bounds, or with the save store's entries. A failed look-up mostly shows as a null
// or an error line, so some tests also count the errors in the fixture's log. Content that adds a
// skin set, a special or a price outside the bounds needs the expected values here changed with
// it.
TEST_F(ShippedCatalogueTest, LoadsWithoutAProblemAndEveryIconResolves) {
  EXPECT_TRUE(Content::ReportedErrors().empty()) << log.Text();
  for (auto& u : catalogue->upgrades) {
    // Stops the test on an unresolved reference, since the next line reads through it.
    ASSERT_TRUE(u) << u.name();
    EXPECT_TRUE(u->itemIcon) << u->upgradeName << " icon " << u->itemIcon.name();
  }
}

TEST_F(ShippedCatalogueTest, EverySkinAtlasHoldsEveryPieceOfEverySetThatCanBeWorn) {
  // A missing piece would draw the hero with a hole in that skin: the look-up fails silently.
  const char* pieces[] = {"head",  "jaw",   "eye",       "neck",      "torso", "belly", "tail1",      "tail2",
                          "tail3", "arm_upper", "arm_lower", "claw", "thigh", "shin",  "foot",       "thigh_back",
                          "shin_back", "foot_back"};
  // Several items share one set name, and the std::set keeps each name once. Upgrades of other
  // types are left out because they are not worn as parts.
  std::set<std::string> sets;
  for (auto& u : catalogue->upgrades)
    if (u->type == "head" || u->type == "body" || u->type == "arms" || u->type == "legs") sets.insert(u->spriteName);
  EXPECT_EQ(sets, (std::set<std::string>{"archaeo", "dilo", "rex"}));
  ASSERT_EQ(catalogue->atlases.size(), 4u);
  // 4 atlases, 3 sets and 18 pieces make 216 look-ups.
  for (const std::string& atlas : catalogue->atlases)
    for (const std::string& set : sets)
      for (const char* piece : pieces)
        EXPECT_NE(catalogue->GetSprite(atlas, set, piece), nullptr) << atlas << " " << set << " " << piece;
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(ShippedCatalogueTest, EverySavedUpgradeAndEveryDefaultEquipmentIsInTheCatalogue) {
  std::set<std::string> seen;
  // insert reports false for a name already seen. A look-up by name answers with the first match,
  // so a second item of that name could never be reached.
  for (auto& u : catalogue->upgrades) EXPECT_TRUE(seen.insert(u->upgradeName).second) << u->upgradeName << " twice";
  for (const IntNamedData& up : lists->upgrades) {
    UpgradeData* item = catalogue->GetUpgrade(up.name);
    ASSERT_NE(item, nullptr) << up.name;
    EXPECT_GE(up.dataLimit, 0) << up.name;
    EXPECT_LE(up.dataLimit, item->upgradeMaxLevel) << up.name << ": the store may not raise it past the shop's top";
  }
  for (const StringNamedData& slot : lists->equippedItems) {
    UpgradeData* item = catalogue->GetUpgrade(slot.data);
    ASSERT_NE(item, nullptr) << slot.name << " = " << slot.data;
    // A slot's name doubles as the type of the items that fit it, so the two strings must be
    // equal.
    EXPECT_EQ(item->type, slot.name) << slot.data << " is equipped in the wrong slot";
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(ShippedCatalogueTest, TheStartingPartsGiveNothingAtLevelZeroAndEverySpecialIsKnown) {
  // Used in both directions: a special in the content must be listed here, and the comparison at
  // the end fails for a listed one that no upgrade uses.
  const std::set<std::string> specials = {"pounce",      "deflect",      "absorb", "wing_blast",   "power_roar",
                                          "charge",      "tornado_bite", "summon_sun", "talon_strike",
                                          "crash_damage", "deflect_chance", "none",
                                          "jump_count"};  // the last: an arena fighter's extra jump
  std::set<std::string> used;
  for (auto& u : catalogue->upgrades) {
    for (const UpgradeStatAmount& line : u->stats) {
      if (line.stat == UpgradeStat::Special) {
        EXPECT_TRUE(specials.count(line.specialName)) << u->upgradeName << ": " << line.specialName;
        used.insert(line.specialName);
      }
      // The rex set is the starting one. At level zero a line gives its base amount alone, so that
      // amount has to be 0.
      if (u->spriteName == "rex") {
        EXPECT_EQ(line.ValueAt(0), 0.0f) << u->upgradeName << " " << line.name;
      }
    }
  }
  EXPECT_EQ(used, specials) << "every special is sold somewhere";
}

TEST_F(ShippedCatalogueTest, PricesRiseWithLevelAndStayInTheShopsRange) {
  for (auto& u : catalogue->upgrades) {
    // Carried from level to level within one upgrade. Equal neighbouring prices pass; only a fall
    // fails.
    int last = 0;
    for (int level = 1; level <= u->upgradeMaxLevel; ++level) {
      int price = catalogue->GetPrice(u->upgradeName, level);
      EXPECT_GE(price, last) << u->upgradeName << " level " << level;
      // This also catches a failed look-up, which answers -1.
      EXPECT_GE(price, 250) << u->upgradeName << " level " << level;
      EXPECT_LE(price, 6500) << u->upgradeName << " level " << level;
      last = price;
    }
  }
}

}  // namespace
}  // namespace tc::test
