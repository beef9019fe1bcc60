// The terrain builder: the bag and its refills, special blocks and their cool-downs, block
// placement with gaps, heights and slopes, coin arcs over gaps, block contents, backgrounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/launch_options.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "game/terrain/background_builder_servant.h"
#include "game/terrain/block_spawn_info.h"
#include "game/terrain/current_area.h"
#include "game/terrain/environment_block.h"
#include "game/terrain/environment_builder_servant.h"
#include "game/terrain/environment_selector.h"

namespace tc::test {
namespace {

// Drives the terrain builder with block templates made in code and reads back what it laid under
// one parent object. In the frame-driven tests the builder lays at most one block per frame while
// its lastSpawnX, which starts at 0, is behind the tracker, so the tracker's x decides how much
// terrain appears. Other tests call SpawnTile or SpawnCoinCurve directly to look at single draws
// or arcs. Between blocks the builder carries its bag of pending entries, lastSpawnX,
// lastSpawnGap, lastSpawnY and yModifier. Clock, random seed, current area and launch options are
// static, so tests set them up or restore them.
constexpr float kFrame = Time::kHeadlessFrameTime;

/// Templates made in code, kept alive for the test.
class Templates {
 public:
  AssetRef<ObjectTemplate> Block(const std::string& name, float length) {
    return Make(name, Json{{"name", name}, {"components", Json::array({{{"type", "EnvironmentBlock"}, {"length", length}}})}});
  }
  AssetRef<ObjectTemplate> Plain(const std::string& name) { return Make(name, Json{{"name", name}}); }
  AssetRef<ObjectTemplate> Make(const std::string& name, Json root) {
    auto t = std::make_unique<ObjectTemplate>();
    t->assetName = name;
    t->root = std::move(root);
    // The vector holds pointers, so the address given to the reference below stays valid when the
    // vector grows.
    owned_.push_back(std::move(t));
    return AssetRef<ObjectTemplate>(owned_.back().get());
  }

 private:
  std::vector<std::unique_ptr<ObjectTemplate>> owned_;
};

// Leaves the cool-down fields at their defaults, with which a special block may join the bag on
// the first frame. Tests that need a wait set remainingUntilSpawn and spawnTime themselves.
BlockSpawnInfo Info(AssetRef<ObjectTemplate> t, float amount, float yDifference = 0) {
  BlockSpawnInfo b;
  b.spawnedGround = std::move(t);
  b.spawnAmount = amount;
  b.yDifference = yDifference;
  return b;
}

class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // A fixed seed makes each test's draws the same on every run, whichever tests ran before it.
    Random::Seed(7);
    tracker = world.CreateObject("Tracker");
    ground = world.CreateObject("Environment");
    builder = world.CreateObject("Builder")->AddComponent<EnvironmentBuilderServant>();
    builder->trackerPosition = tracker;
    builder->environmentTransform = ground;
  }

  /// The blocks laid so far, in order.
  std::vector<SceneObject*> Laid() const {
    // The order of the children is the order of laying. Coins share the same parent, so objects
    // without an EnvironmentBlock are left out.
    std::vector<SceneObject*> out;
    for (SceneObject* c : ground->children())
      if (c->GetComponent<EnvironmentBlock>()) out.push_back(c);
    return out;
  }
  // Finds objects that Laid() skips, such as coins and blocks without an EnvironmentBlock. Spawned
  // objects carry the name of their template.
  std::vector<SceneObject*> Named(const std::string& name) const {
    std::vector<SceneObject*> out;
    for (SceneObject* c : ground->children())
      if (c->name == name) out.push_back(c);
    return out;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }

  World world;
  Templates templates;
  SceneObject* tracker = nullptr;
  SceneObject* ground = nullptr;
  EnvironmentBuilderServant* builder = nullptr;
};

TEST(BlockSpawnInfo, CopiesRoundFractionsUpAndGiveNoneForNothing) {
  // The NaN row matters because converting NaN to int is undefined in C++, so Copies() has to
  // catch it before the conversion.
  struct Case {
    float amount;
    int copies;
  } cases[] = {{1, 1}, {2, 2}, {2.5f, 3}, {0.1f, 1}, {0, 0}, {-3, 0}, {NAN, 0}};
  for (const Case& c : cases) {
    BlockSpawnInfo b;
    b.spawnAmount = c.amount;
    EXPECT_EQ(b.Copies(), c.copies) << "spawnAmount " << c.amount;
  }
}

TEST(BlockSpawnInfo, TickCountsDownThenAllowsAndResetStartsOver) {
  BlockSpawnInfo b;
  b.remainingUntilSpawn = 1;
  b.spawnTime = 3;
  // Trace of the wait: 1 falls to 0.4, the second tick uses it up, and only the third finds it
  // finished and sets canSpawn.
  b.Tick(0.6f);
  EXPECT_FALSE(b.canSpawn);
  b.Tick(0.6f);
  EXPECT_FALSE(b.canSpawn) << "the tick that reaches zero only counts";
  b.Tick(0.6f);
  EXPECT_TRUE(b.canSpawn);
  b.Consume();
  EXPECT_TRUE(b.alreadySpawned);
  // Reset reloads the wait from spawnTime (3), not from the first wait of 1.
  b.Reset();
  EXPECT_FALSE(b.canSpawn);
  EXPECT_FALSE(b.alreadySpawned);
  EXPECT_FLOAT_EQ(b.remainingUntilSpawn, 3);
}

TEST_F(TerrainTest, AnEmptyBagRefillsFromTheRegularBlocksByTheirAmounts) {
  builder->blocks = {Info(templates.Block("A", 4), 1), Info(templates.Block("B", 4), 2),
                     Info(templates.Block("C", 4), 0)};
  builder->specialBlocks = {Info(templates.Block("S", 4), 1)};
  builder->specialBlocks[0].canSpawn = false;
  builder->specialBlocks[0].remainingUntilSpawn = 100;
  // The bag is empty, so this call refills it and draws one entry at once. The amounts 1, 2 and 0
  // make a bag of three, of which two remain.
  SceneObject* first = builder->SpawnTile({0, 0});
  ASSERT_NE(first, nullptr);
  std::vector<BlockPoolEntry> all = builder->spawningPool;
  // Put the drawn entry back into the copy, identified by the block's name, so that the counts
  // below cover the full refill.
  all.push_back({false, first->name == "A" ? 0 : 1});
  std::map<int, int> counts;
  for (const BlockPoolEntry& e : all) {
    EXPECT_FALSE(e.special) << "a refill never adds special blocks";
    ++counts[e.index];
  }
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 0);
}

TEST_F(TerrainTest, BetweenTwoRefillsEveryBlockIsLaidExactlyAsOftenAsItsAmount) {
  builder->blocks = {Info(templates.Block("A", 1), 1), Info(templates.Block("B", 1), 2.5f),
                     Info(templates.Block("C", 1), 2)};
  for (int bag = 0; bag < 20; ++bag) {
    std::map<std::string, int> laid;
    // One bag holds 1 + 3 + 2 = 6 entries, as the amount 2.5 rounds up to 3. Six draws therefore
    // empty it exactly, and the next pass starts with a new refill.
    for (int i = 0; i < 6; ++i) laid[builder->SpawnTile({0, 0})->name]++;
    EXPECT_EQ(laid["A"], 1) << "bag " << bag;
    EXPECT_EQ(laid["B"], 3) << "bag " << bag;
    EXPECT_EQ(laid["C"], 2) << "bag " << bag;
    EXPECT_TRUE(builder->spawningPool.empty());
  }
}

TEST_F(TerrainTest, ASpecialBlockJoinsTheBagAfterItsCoolDownAndWaitsAgainOnceDrawn) {
  builder->blocks = {Info(templates.Block("A", 4), 1)};
  BlockSpawnInfo ramp = Info(templates.Block("Ramp", 4), 2);
  ramp.remainingUntilSpawn = 0.5f;  // seconds before the first time
  ramp.spawnTime = 1.0f;            // seconds after every draw
  builder->specialBlocks = {ramp};
  tracker->SetPosition({-100, 0, 0});  // keeps the builder from laying anything by itself

  Frames(29);  // 0.483 s of game time
  EXPECT_TRUE(builder->spawningPool.empty());
  // Frame 30 brings the 0.5 s wait to about zero and a later tick allows the block, so the check
  // waits until frame 32.
  Frames(3);
  ASSERT_EQ(builder->spawningPool.size(), 2u) << "two copies at once";
  EXPECT_EQ(builder->spawningPool[0], (BlockPoolEntry{true, 0}));
  EXPECT_TRUE(builder->specialBlocks[0].alreadySpawned);

  // Draw the first copy: the cool-down restarts while the second copy stays in the bag.
  builder->SpawnTile({0, 0});
  ASSERT_EQ(builder->spawningPool.size(), 1u);
  EXPECT_EQ(builder->spawningPool[0], (BlockPoolEntry{true, 0}));
  EXPECT_FALSE(builder->specialBlocks[0].canSpawn);
  EXPECT_FALSE(builder->specialBlocks[0].alreadySpawned);
  EXPECT_FLOAT_EQ(builder->specialBlocks[0].remainingUntilSpawn, 1.0f);

  Frames(55);  // 0.92 s: not yet
  EXPECT_EQ(builder->spawningPool.size(), 1u);
  // 65 frames since the draw are about 1.08 s, enough for the wait of 1 s and the extra tick that
  // allows the block. The copy left in the bag and two new ones make three.
  Frames(10);
  EXPECT_EQ(builder->spawningPool.size(), 3u) << "back after a full second of game time";
}

TEST_F(TerrainTest, CoolDownsStandStillWhileTheGameIsPaused) {
  BlockSpawnInfo ramp = Info(templates.Block("Ramp", 4), 1);
  ramp.remainingUntilSpawn = 0.1f;
  builder->specialBlocks = {ramp};
  tracker->SetPosition({-100, 0, 0});
  // With a time scale of 0 the 120 frames bring no game time, so the wait must still be exactly
  // 0.1 s afterwards.
  Time::timeScale = 0;
  Frames(120);
  EXPECT_TRUE(builder->spawningPool.empty());
  EXPECT_FLOAT_EQ(builder->specialBlocks[0].remainingUntilSpawn, 0.1f);
  Time::timeScale = 1;
  // Ten frames are about 0.17 s, which covers the 0.1 s wait and the tick that allows the block.
  Frames(10);
  EXPECT_EQ(builder->spawningPool.size(), 1u);
}

TEST_F(TerrainTest, WithoutGapsEachBlockStartsWhereTheLastOneEnds) {
  builder->blocks = {Info(templates.Block("Short", 3), 1), Info(templates.Block("Long", 5), 1)};
  // Twelve blocks of at most 5 units reach no further than 60, so the tracker stays ahead and no
  // frame goes by without a block.
  tracker->SetPosition({1000, 0, 0});
  Frames(12);
  auto laid = Laid();
  ASSERT_EQ(laid.size(), 12u) << "one block per frame while the tracker is ahead";
  float x = 0;
  for (SceneObject* b : laid) {
    EXPECT_FLOAT_EQ(b->position().x, x) << b->name;
    EXPECT_FLOAT_EQ(b->position().y, 0);
    x += b->name == "Short" ? 3.0f : 5.0f;
  }
  // After a block, lastSpawnX is the place where the next one starts. Without gaps that is the end
  // of the last block.
  EXPECT_FLOAT_EQ(builder->lastSpawnX, x);
  EXPECT_FLOAT_EQ(builder->lastSpawnGap, 0);
}

TEST_F(TerrainTest, AFarJumpGetsOneBlockPerFrameUntilTheBuilderPassesIt) {
  builder->blocks = {Info(templates.Block("A", 4), 1)};
  tracker->SetPosition({10, 0, 0});
  Frames(1);
  EXPECT_EQ(Laid().size(), 1u);
  Frames(1);
  EXPECT_EQ(Laid().size(), 2u);
  Frames(1);
  EXPECT_EQ(Laid().size(), 3u) << "lastSpawnX 8 is still behind 10";
  Frames(5);
  EXPECT_EQ(Laid().size(), 3u) << "lastSpawnX 12 passed the tracker";
  EXPECT_FLOAT_EQ(builder->lastSpawnX, 12);
}

TEST_F(TerrainTest, GapsAndHeightsAreDrawnFromTheirRangesAfterEachBlock) {
  builder->blocks = {Info(templates.Block("A", 4), 1)};
  builder->randomGaps = true;
  builder->minGap = 1;
  builder->maxGap = 3;
  builder->randomHeights = true;
  builder->minGround = -2;
  builder->maxGround = 1;
  tracker->SetPosition({10000, 0, 0});
  Frames(200);
  auto laid = Laid();
  ASSERT_EQ(laid.size(), 200u);
  float minGap = 1e9f, maxGap = -1e9f;
  for (size_t i = 1; i < laid.size(); ++i) {
    // Measured from edge to edge: 4 is the length of block A, so a block at 0 followed by one at 6
    // has a gap of 2 between them.
    float gap = laid[i]->position().x - (laid[i - 1]->position().x + 4);
    minGap = std::min(minGap, gap);
    maxGap = std::max(maxGap, gap);
    EXPECT_GE(laid[i]->position().y, -2);
    EXPECT_LE(laid[i]->position().y, 1);
  }
  EXPECT_GE(minGap, 1 - 1e-4f);
  EXPECT_LE(maxGap, 3 + 1e-4f);
  // An even draw between 1 and 3 falls below 1.3 in 15 % of cases, so 199 gaps that all miss that
  // end would mean the range is not being used. The upper end is checked the same way.
  EXPECT_LT(minGap, 1.3f) << "the range is used, not one value";
  EXPECT_GT(maxGap, 2.7f);
  EXPECT_FLOAT_EQ(laid[0]->position().x, 0) << "the first block has no gap before it";
}

TEST_F(TerrainTest, ASlopeRaisesEveryLaterBlockButNotItself) {
  builder->blocks = {Info(templates.Block("Flat", 4), 1)};
  builder->yModifier = 0.5f;  // a configured start
  // Holds the builder back for the first frame, so that the slope enters an empty bag and is sure
  // to be drawn first.
  tracker->SetPosition({-100, 0, 0});
  BlockSpawnInfo slope = Info(templates.Block("Slope", 4), 1, 2);
  slope.spawnTime = 1000;  // seconds: laid once in this test
  builder->specialBlocks = {slope};
  Frames(1);  // the slope's cool-down is over at once: it joins the bag
  ASSERT_EQ(builder->spawningPool.size(), 1u);
  tracker->SetPosition({1000, 0, 0});
  Frames(4);
  auto laid = Laid();
  ASSERT_EQ(laid.size(), 4u);
  EXPECT_EQ(laid[0]->name, "Slope") << "the only entry of the bag";
  EXPECT_FLOAT_EQ(laid[0]->position().y, 0.5f);
  // The slope itself lies at the starting offset of 0.5. Its yDifference of 2 is added only
  // afterwards, which puts the flat blocks at 2.5.
  for (size_t i = 1; i < laid.size(); ++i) EXPECT_FLOAT_EQ(laid[i]->position().y, 2.5f) << i;
  EXPECT_FLOAT_EQ(builder->yModifier, 2.5f);
  EXPECT_FLOAT_EQ(builder->lastSpawnY, 0) << "the level is kept without yModifier";
}

TEST_F(TerrainTest, CoinArcsFollowTheWholeUnitsOfTheGap) {
  builder->coin = templates.Plain("Coin");
  struct Case {
    float gap;
    size_t coins;
  } cases[] = {{0.9f, 0}, {0, 0}, {1.0f, 1}, {3.7f, 3}};
  // The number of coins is the gap rounded down: 3.7 gives 3, and 0.9 gives none.
  for (const Case& c : cases) {
    // Clear the coins of the previous case, or they would be counted again. Named returns its own
    // vector, so destroying objects does not disturb this loop.
    for (SceneObject* o : Named("Coin")) world.Destroy(o);
    world.FlushDestroyed();
    builder->lastSpawnX = 20;
    builder->lastSpawnGap = c.gap;
    builder->lastSpawnY = 1;
    builder->SpawnCoinCurve({20, 1});
    EXPECT_EQ(Named("Coin").size(), c.coins) << "gap " << c.gap;
  }
}

TEST_F(TerrainTest, ACoinArcRunsFromTheLastGroundToTheNextLiftedMostInTheMiddle) {
  builder->coin = templates.Plain("Coin");
  builder->lastSpawnX = 14;  // the next block starts here
  // The arc starts where the last block ended, at 14 - 4 = 10, and has one coin per whole unit,
  // here four.
  builder->lastSpawnGap = 4;
  builder->lastSpawnY = 1;
  builder->SpawnCoinCurve({14, 3});
  auto coins = Named("Coin");
  ASSERT_EQ(coins.size(), 4u);
  // f = 0, 0.25, 0.5, 0.75 along the line from y 1 to y 3, lifted 1.5 + 4 x (0.5 - |0.5 - f|).
  const float expectX[] = {10, 11, 12, 13};
  // Each entry is the height on the line plus the lift. For the second coin f is 0.25, so the line
  // is at 1.5 and the lift is 1.5 + 4 x 0.25 = 2.5, together 4. As f stops at 0.75, no coin sits
  // on the edge of the next block.
  const float expectY[] = {1 + 1.5f, 1.5f + 2.5f, 2 + 3.5f, 2.5f + 2.5f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(coins[i]->position().x, expectX[i]) << i;
    EXPECT_FLOAT_EQ(coins[i]->position().y, expectY[i]) << i;
  }
}

TEST_F(TerrainTest, ACoinArcAfterASlopeStartsOnTheSlopesHighEnd) {
  builder->coin = templates.Plain("Coin");
  builder->lastSpawnX = 14;
  builder->lastSpawnGap = 2;
  builder->lastSpawnY = 1;
  // lastSpawnY does not contain the climb, so the arc has to add yModifier to find the ground it
  // leaves: 1 + 2 = 3. The target height passed below already includes it.
  builder->yModifier = 2;  // the last block climbed 2
  builder->SpawnCoinCurve({14, 3});
  auto coins = Named("Coin");
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_FLOAT_EQ(coins[0]->position().y, 3 + 1.5f) << "1.5 above the ground where the gap begins, not inside it";
}

TEST_F(TerrainTest, WithCoinArcsOnTheBuilderFillsEveryGapOfAWholeUnit) {
  builder->blocks = {Info(templates.Block("A", 4), 1)};
  builder->coin = templates.Plain("Coin");
  builder->coinArcs = true;
  builder->randomGaps = true;
  // Equal limits fix the random gap at 2.5, so blocks start 4 + 2.5 = 6.5 apart and each gap has
  // room for two coins.
  builder->minGap = 2.5f;
  builder->maxGap = 2.5f;
  tracker->SetPosition({30, 0, 0});
  Frames(10);
  auto laid = Laid();
  // After the fourth block lastSpawnX is 26, still behind the tracker at 30. After the fifth it is
  // 32.5 and the laying stops.
  ASSERT_EQ(laid.size(), 5u);  // at 0, 6.5, 13, 19.5, 26
  auto coins = Named("Coin");
  // The gap behind the fifth block stays empty, because an arc is laid only together with the
  // block that closes its gap.
  ASSERT_EQ(coins.size(), 8u) << "two coins over each of the four gaps between the blocks";
  for (SceneObject* c : coins) {
    float x = c->position().x;
    bool overGap = false;
    for (size_t i = 0; i + 1 < laid.size(); ++i)
      overGap |= x >= laid[i]->position().x + 4 - 1e-4f && x < laid[i + 1]->position().x;
    EXPECT_TRUE(overGap) << "coin at " << x;
  }
}

TEST_F(TerrainTest, ABlockFillsItsSpawnPointsWithRandomItemsAsItsChildren) {
  auto crate = templates.Plain("Crate");
  auto hut = templates.Plain("Hut");
  Json blockJson = {{"name", "Filled"},
                    {"components",
                     Json::array({{{"type", "EnvironmentBlock"},
                                   {"length", 6},
                                   {"staticSpawns", Json::array({{{"spawnPositions", Json::array({{1, 0}, {3, 0}, {5, 0.5}})},
                                                                  {"possibleSpawnedItems", Json::array()}}})}}})}};
  auto tmpl = templates.Make("Filled", blockJson);
  // Spawn positions are relative to the block. With the block at (100, 2), the point (5, 0.5)
  // becomes (105, 2.5).
  SceneObject* block = Instantiate(tmpl, {100, 2, 0}, 0, ground);
  auto* eb = block->GetComponent<EnvironmentBlock>();
  ASSERT_NE(eb, nullptr);
  ASSERT_EQ(eb->staticSpawns.size(), 1u);
  // The JSON leaves the item list empty, so the templates made in code go in here. This has to
  // happen before the first frame, which is when the block fills its points.
  eb->staticSpawns[0].possibleSpawnedItems = {crate, hut};
  Frames(1);
  ASSERT_EQ(block->children().size(), 3u);
  const float xs[] = {101, 103, 105};
  const float ys[] = {2, 2, 2.5f};
  for (size_t i = 0; i < 3; ++i) {
    SceneObject* c = block->children()[i];
    EXPECT_TRUE(c->name == "Crate" || c->name == "Hut") << c->name;
    EXPECT_FLOAT_EQ(c->position().x, xs[i]);
    EXPECT_FLOAT_EQ(c->position().y, ys[i]);
  }
  Frames(3);
  EXPECT_EQ(block->children().size(), 3u) << "only on the first frame";
}

TEST_F(TerrainTest, NothingToLayIsReportedOnceAndLaysNothing) {
  // An amount of 0 gives no copies, so even a refill leaves the bag empty and there is nothing to
  // draw.
  builder->blocks = {Info(templates.Block("A", 4), 0)};
  tracker->SetPosition({50, 0, 0});
  LogCapture log;
  // The record of messages already reported once is static. Without this, an earlier test that
  // raised the same error could keep it out of this log.
  Log::ForgetOnceKeys();
  Frames(30);
  EXPECT_TRUE(Laid().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
}

TEST_F(TerrainTest, ABlockWithoutALengthStillMovesTheNextOneOn) {
  // A plain template has no EnvironmentBlock and so no length to read. The builder has to step on
  // by a default, or it would lay block after block on the same spot.
  builder->blocks = {Info(templates.Plain("Bare"), 1)};
  tracker->SetPosition({10, 0, 0});
  LogCapture log;
  Log::ForgetOnceKeys();
  Frames(10);
  // The blocks lie at 0, 4 and 8, and lastSpawnX then reaches 12, past the tracker at 10. Laid()
  // would not find them, hence the search by name.
  EXPECT_EQ(Named("Bare").size(), 3u) << "laid 4 units apart, the default length";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Bare")) << log.Text();
}

TEST_F(TerrainTest, BackgroundsAreLaidOnePerFrameAheadOfTheTracker) {
  // The terrain builder has no blocks here and shares the tracker, so it is switched off to leave
  // only the background builder at work.
  builder->SetEnabled(false);
  auto* bg = world.CreateObject("Backgrounds")->AddComponent<BackgroundBuilderServant>();
  bg->backgrounds = {templates.Plain("Hills"), templates.Plain("Trees")};
  bg->backgroundSize = 20;
  bg->backgroundYPos = 3;
  // This is the x of the next piece, not of one already laid: the first goes to -20, and each
  // piece moves the value on by backgroundSize.
  bg->lastBackgroundPos = -20;
  bg->trackerPosition = tracker;
  bg->environmentTransform = ground;
  tracker->SetPosition({25, 0, 0});
  // Three frames are enough to pass the tracker at 25. The other three show that the laying stops
  // there.
  Frames(6);
  std::vector<SceneObject*> pieces;
  for (SceneObject* c : ground->children())
    if (c->name == "Hills" || c->name == "Trees") pieces.push_back(c);
  ASSERT_EQ(pieces.size(), 3u) << "at -20, 0 and 20";
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_FLOAT_EQ(pieces[i]->position().x, -20.0f + 20.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(pieces[i]->position().y, 3);
  }
  EXPECT_FLOAT_EQ(bg->lastBackgroundPos, 40);
}

TEST_F(TerrainTest, TheSelectorGivesTheBuilderTheCurrentAreasTerrain) {
  EnvironmentData swamp, city;
  swamp.environmentName = "Swamp";
  swamp.blocks = {Info(templates.Block("Bog", 4), 1)};
  swamp.minGap = 0.5f;
  city.environmentName = "City";
  city.blocks = {Info(templates.Block("Street", 4), 1), Info(templates.Block("Roof", 4), 1)};
  city.randomGaps = true;
  city.minGap = 1;
  city.maxGap = 2;
  for (Area area : {Area::City, Area::Swamp}) {
    CurrentArea::Set(area);
    // The batch allows the selector's list to be filled after the component is added but before it
    // acts. The checks follow EndBatch directly, with no frame in between.
    world.BeginBatch();
    auto* o = world.CreateObject("Other");
    auto* b = o->AddComponent<EnvironmentBuilderServant>();
    // A leftover entry with index 5, beyond the end of both new block lists. It must be gone once
    // the blocks are replaced, because entries refer to blocks by index.
    b->spawningPool = {{false, 5}};
    auto* sel = o->AddComponent<EnvironmentSelector>();
    sel->environments = {AssetRef<EnvironmentData>(&swamp), AssetRef<EnvironmentData>(&city)};
    world.EndBatch();
    const EnvironmentData& want = area == Area::City ? city : swamp;
    EXPECT_EQ(b->blocks.size(), want.blocks.size()) << CurrentArea::Name(area);
    EXPECT_EQ(b->randomGaps, want.randomGaps);
    EXPECT_FLOAT_EQ(b->minGap, want.minGap);
    EXPECT_TRUE(b->spawningPool.empty()) << "the old bag named the old blocks";
  }
  // This fixture has no TearDown that restores the area, so the test does it for those that
  // follow.
  CurrentArea::Set(Area::Swamp);
}

TEST(CurrentArea, IsSwampUntilToldAndTakesNamesAndASource) {
  EXPECT_EQ(CurrentArea::Get(), Area::Swamp);
  EXPECT_TRUE(CurrentArea::SetByName("Mountain"));
  EXPECT_EQ(CurrentArea::Get(), Area::Mountain);
  // Names are case-sensitive, and a name that is not accepted returns false and leaves the area as
  // it was.
  EXPECT_FALSE(CurrentArea::SetByName("mountain"));
  EXPECT_FALSE(CurrentArea::SetByName("Moon"));
  EXPECT_EQ(CurrentArea::Get(), Area::Mountain);
  // A source takes precedence over the stored area: Mountain is still set, yet Get() returns what
  // the function gives.
  CurrentArea::SetSource([] { return Area::City; });
  EXPECT_EQ(CurrentArea::Get(), Area::City);
  // An empty function removes the source. Both static settings have to be undone here, or later
  // tests would start from another area.
  CurrentArea::SetSource({});
  CurrentArea::Set(Area::Swamp);
  EXPECT_EQ(CurrentArea::Get(), Area::Swamp);
}

TEST(CurrentArea, TheCommandLinesAreaCountsUntilOneIsSetDirectly) {
  // An area set directly outranks the command line, so one left by an earlier test has to be
  // dropped before the option can count.
  CurrentArea::ClearSet();
  LaunchOptions::area = "City";
  EXPECT_EQ(CurrentArea::Get(), Area::City);
  LogCapture log;
  // An unknown name is not fatal: Get() logs a warning and falls back to Swamp.
  LaunchOptions::area = "Atlantis";
  EXPECT_EQ(CurrentArea::Get(), Area::Swamp);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown area 'Atlantis'")) << log.Text();
  LaunchOptions::area = "Mountain";
  CurrentArea::Set(Area::City);
  EXPECT_EQ(CurrentArea::Get(), Area::City) << "a direct setting wins over the command line";
  // Clearing the direct setting lets the option, still Mountain, take effect again.
  CurrentArea::ClearSet();
  EXPECT_EQ(CurrentArea::Get(), Area::Mountain);
  // The option is static too. Emptying it brings back the Swamp default for whatever runs next.
  LaunchOptions::area.clear();
  EXPECT_EQ(CurrentArea::Get(), Area::Swamp);
}

}  // namespace
}  // namespace tc::test
