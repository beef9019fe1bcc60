// The catalogue: look-ups by name, prices from the list and the formula past it, part sprites
// from the skin atlases, the error lines of failed look-ups, and the singleton.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "game/catalog/data_storage_sentinel.h"

namespace tc::test {
namespace {

// Tests the catalogue on a few items made by hand, whose prices and names are chosen so that each
// answer shows where it came from. The fixture owns the items and MakeCatalogue hands their
// pointers to a new DataStorageSentinel, which the tests then query by name. Two things are shared
// beyond a single catalogue: the static instance, which TearDown clears, and the sprite library,
// where SetUp registers one sprite. Tests that check error lines start their LogCapture after
// making the catalogue, so that it holds only what the look-ups wrote.
std::unique_ptr<UpgradeData> Item(std::string name, std::string spriteName, std::vector<int> prices = {},
                                  int base = 0, int increment = 0) {
  auto u = std::make_unique<UpgradeData>();
  u->assetName = "catalog/" + name;
  u->upgradeName = std::move(name);
  u->spriteName = std::move(spriteName);
  u->upgradePrices = std::move(prices);
  u->upgradeBasePrice = base;
  u->upgradeIncrement = increment;
  return u;
}

// Holds four items, one of them a repeated name, and a single sprite. No catalogue exists until a
// test calls MakeCatalogue, so a test can also make two.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    RegisterRenderAssets(TC_CONTENT_DIR);
    SpriteArt art;
    ArtShape circle;
    circle.type = ShapeType::Circle;
    art.shapes.push_back(circle);
    // The name follows the pattern that GetSprite looks for, set, underscore and piece: "rex" and
    // "jaw".
    jaw = SpriteLibrary::Add("skin_test", "rex_jaw", art, ArtAtlas{});
    items.push_back(Item("rex_head", "rex", {100, 250}, 200, 150));
    items.push_back(Item("mainhp", "", {}, 300, 100));
    // The same name again with other data, so a look-up that reached this copy would give itself
    // away as "impostor".
    items.push_back(Item("rex_head", "impostor", {1, 2, 3}, 9, 9));
    items.push_back(Item("dilo_head", "dilo", {700}, 0, 0));
  }
  void TearDown() override {
    // Clears the static instance so that the next test's catalogue is again the first.
    if (DataStorageSentinel::instance) DataStorageSentinel::instance.Reset();
  }

  // Fills in the lists before the batch ends. The catalogue gets plain pointers, and the items
  // stay owned by the fixture. Of the two atlases listed, only skin_test has a sprite registered
  // here.
  DataStorageSentinel* MakeCatalogue(const char* name = "Catalogue") {
    world.BeginBatch();
    auto* c = world.CreateObject(name)->AddComponent<DataStorageSentinel>();
    for (auto& u : items) c->upgrades.emplace_back(u.get());
    c->atlases = {"skin_test", "skin_unused"};
    world.EndBatch();
    return c;
  }

  World world;
  std::vector<std::unique_ptr<UpgradeData>> items;
  Sprite* jaw = nullptr;
};

TEST_F(CatalogueTest, PricesComeFromTheListThenFromTheFormula) {
  auto* c = MakeCatalogue();
  // Past the list the price is base + level x increment. For rex_head that gives 200 + 2 x 150 =
  // 500 and 200 + 5 x 150 = 950, and at level -1 it gives 200 - 150 = 50. dilo_head has 0 for
  // both, so past its single price it costs 0.
  struct Case {
    const char* item;
    int level;
    int price;
  } cases[] = {
      {"rex_head", 0, 100},  {"rex_head", 1, 250},
      {"rex_head", 2, 500},  // the level equal to the list's length already uses the formula
      {"rex_head", 5, 950},  {"mainhp", 0, 300},    // an empty list prices level 0 at the base
      {"mainhp", 3, 600},    {"dilo_head", 0, 700}, {"dilo_head", 4, 0},
      {"rex_head", -1, 50},  // a level below the list is priced by the formula, never read out of it
  };
  LogCapture log;
  for (const Case& k : cases) EXPECT_EQ(c->GetPrice(k.item, k.level), k.price) << k.item << " level " << k.level;
  EXPECT_EQ(log.lines().size(), 0u) << log.Text();
}

TEST_F(CatalogueTest, LookUpsAreExactAndTheFirstOfARepeatedNameWins) {
  auto* c = MakeCatalogue();
  EXPECT_EQ(c->GetUpgrade("rex_head"), items[0].get());
  EXPECT_EQ(c->GetSpriteName("rex_head"), "rex");
  EXPECT_EQ(c->GetPrice("rex_head", 2), 500) << "the later copy would answer 9 + 2 x 9";
  EXPECT_EQ(c->GetSpriteName("dilo_head"), "dilo");
}

TEST_F(CatalogueTest, FailedLookUpsLogTheirErrorAndAnswerTheSafeValue) {
  auto* c = MakeCatalogue();
  LogCapture log;
  EXPECT_EQ(c->GetUpgrade("Rex_Head"), nullptr) << "names compare case-sensitively";
  EXPECT_EQ(c->GetSpriteName("nothing"), "");
  // A missing item answers -1, which differs from the 0 of an item that is found but has no price
  // at that level, such as dilo_head at level 4.
  EXPECT_EQ(c->GetPrice("nothing", 0), -1);
  // Must stop the test on a wrong count, because the loop below indexes three lines.
  ASSERT_EQ(log.lines().size(), 3u) << log.Text();
  // Each names the upgrade it looked for.
  const char* expected[] = {"Upgrade not found (upgrade name): 'Rex_Head'", "Upgrade not found (sprite name): 'nothing'",
                            "Upgrade not found (price): 'nothing'"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(log.lines()[i].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[i].text, expected[i]);
  }
}

TEST_F(CatalogueTest, PartSpritesComeFromTheNamedAtlasAsSetUnderscorePiece) {
  auto* c = MakeCatalogue();
  LogCapture log;
  EXPECT_EQ(c->GetSprite("skin_test", "rex", "jaw"), jaw);
  EXPECT_EQ(c->GetSprite("skin_test", "rex", "wing"), nullptr);
  EXPECT_EQ(log.lines().size(), 0u) << "a sprite the atlas lacks is no error: " << log.Text();

  // The same failing call is made twice on purpose: the error is written each time, not just the
  // first.
  EXPECT_EQ(c->GetSprite("skin_nope", "rex", "jaw"), nullptr);
  EXPECT_EQ(c->GetSprite("skin_nope", "rex", "jaw"), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 2) << "once per call: " << log.Text();
  EXPECT_EQ(log.lines()[0].text, "Atlas skin_nope not found");
}

TEST_F(CatalogueTest, AnAtlasOutsideTheListIsNotFoundEvenIfItsFileExists) {
  auto* c = MakeCatalogue();
  // Replaced after the catalogue has started, so this also shows that the list is read at each
  // look-up. The sprite is still registered under skin_test, but the list decides.
  c->atlases = {"skin_unused"};
  LogCapture log;
  EXPECT_EQ(c->GetSprite("skin_test", "rex", "jaw"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Atlas skin_test not found"));
}

TEST_F(CatalogueTest, TheFirstCatalogueStaysAndSurvivesSceneLoadsWhileALaterCopyRemovesItself) {
  // Stands in for a real scene: it makes one object and returns true to report success.
  world.SetSceneLoader([](World& w, const std::string&) {
    w.CreateObject("SceneThing");
    return true;
  });
  auto* first = MakeCatalogue("First");
  auto* second = MakeCatalogue("Second");
  EXPECT_EQ(DataStorageSentinel::instance.Get(), first);
  // The second copy removes itself only once a frame has run; until then both objects exist.
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_EQ(world.FindRoot("Second"), nullptr);
  (void)second;
  // Loading a scene replaces the ordinary objects, so finding First afterwards shows that it was
  // kept. The look-up at the end shows that its items are still in place too.
  ASSERT_TRUE(world.LoadSceneNow("Next"));
  ASSERT_NE(world.FindRoot("First"), nullptr);
  EXPECT_EQ(DataStorageSentinel::instance.Get(), first);
  EXPECT_EQ(first->GetSpriteName("rex_head"), "rex");
}

// The value is base + level x step: 50 + 2 x 25 = 100, then 50 + 3 x 0.1 = 50.3, so fractions are
// not rounded away.
TEST(UpgradeStatAmount, ValueGrowsByTheUpgradeAmountPerLevel) {
  UpgradeStatAmount line;
  line.baseAmount = 50;
  line.upgradeAmount = 25;
  EXPECT_FLOAT_EQ(line.ValueAt(0), 50);
  EXPECT_FLOAT_EQ(line.ValueAt(2), 100);
  line.upgradeAmount = 0.1f;
  EXPECT_FLOAT_EQ(line.ValueAt(3), 50.3f);
}

}  // namespace
}  // namespace tc::test
