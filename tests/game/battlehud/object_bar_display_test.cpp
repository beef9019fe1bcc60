// The bar of blocks: how many blocks and how wide, how they fill, and the bar's error lines.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battlehud/object_bar_display.h"
#include "game/battlehud/target_image.h"
#include "hud_fixture.h"

namespace tc::test {
namespace {

// Builds bars of blocks over a hero's hit points and checks the number, width, position and fill
// of the blocks. Bar() wires one up with its source, template and container; the first frame then
// builds the blocks, and later frames update their fills. Setup() rebuilds the row at once, so a
// test that changes layout options can call it and read the widths without running a frame.
// Widths(), Lefts() and Fills() read the blocks through the bar member, so they need a Bar() call
// before them.
class BarTest : public ::testing::Test, public HudFixture {
 protected:
  // Runs no frame itself, so a caller can still change options such as stretchBlock before the
  // blocks are first built. The hero starts at full health.
  ObjectBarDisplay* Bar(float max, float perBlock, float templateWidth = 40, Vec2 container = {300, 20}) {
    hero->maxHp = max;
    hero->hp = max;
    auto* holder = Panel("HpBar", container);
    bar = holder->AddComponent<ObjectBarDisplay>();
    bar->linkObject = &hero->object();
    bar->amountPerBlock = perBlock;
    bar->displayBlock = Block(templateWidth);
    bar->displayContainer = holder->GetComponent<RectTransform>();
    return bar;
  }
  std::vector<float> Widths() const {
    std::vector<float> w;
    for (auto& o : bar->displayedObjects) w.push_back(o->GetComponent<RectTransform>()->sizeDelta.x);
    return w;
  }
  std::vector<float> Lefts() const {
    std::vector<float> x;
    for (auto& o : bar->displayedObjects) x.push_back(o->GetComponent<RectTransform>()->anchoredPosition.x);
    return x;
  }
  std::vector<float> Fills() const {
    std::vector<float> f;
    for (auto& o : bar->displayedObjects) f.push_back(o->GetComponent<TargetImage>()->target->FillAmount());
    return f;
  }
  ObjectBarDisplay* bar = nullptr;
};

TEST_F(BarTest, AMaximumOf250At100PerBlockGivesThreeBlocksTheThirdHalfAsWide) {
  Bar(250, 100);
  Frames(1);
  // blockCount keeps the fraction: 250 / 100 = 2.5 means three blocks, the last one 0.5 x 40 = 20
  // wide, each starting where the one before it ends.
  EXPECT_FLOAT_EQ(bar->blockCount, 2.5f);
  EXPECT_EQ(Widths(), (std::vector<float>{40, 40, 20}));
  EXPECT_EQ(Lefts(), (std::vector<float>{0, 40, 80}));
  for (auto& o : bar->displayedObjects) {
    EXPECT_EQ(o->parent(), &bar->object()) << "blocks live in the container";
    EXPECT_FLOAT_EQ(o->GetComponent<RectTransform>()->sizeDelta.y, 20) << "blocks take the container's height";
  }
}

TEST_F(BarTest, BlockCountsAndWidthsForWholeAndPartialMaximums) {
  struct Case {
    float max, perBlock;
    std::vector<float> widths;
  } cases[] = {
      {300, 100, {40, 40, 40}},  // an exact multiple: all full width
      {0.5f, 1, {20}},           // one block, half as wide
      {100, 100, {40}},
      {0, 100, {}},
  };
  for (const Case& c : cases) {
    // A fixture of its own for each row gives a fresh world and a first build each time. The
    // shared bar member stays null here, so the widths are read by hand.
    HudFixture f;
    f.hero->maxHp = c.max;
    auto* holder = f.Panel("Bar", {300, 20});
    auto* b = holder->AddComponent<ObjectBarDisplay>();
    b->linkObject = &f.hero->object();
    b->amountPerBlock = c.perBlock;
    b->displayBlock = f.Block(40);
    b->displayContainer = holder->GetComponent<RectTransform>();
    f.Frames(1);
    std::vector<float> w;
    for (auto& o : b->displayedObjects) w.push_back(o->GetComponent<RectTransform>()->sizeDelta.x);
    EXPECT_EQ(w, c.widths) << c.max << " at " << c.perBlock;
  }
}

TEST_F(BarTest, StretchedBlocksShareTheContainerAndCompressedOnesShrinkToFit) {
  Bar(3, 1, 120, {300, 20});
  bar->stretchBlock = true;
  Frames(1);
  EXPECT_EQ(Widths(), (std::vector<float>{100, 100, 100}));

  bar->stretchBlock = false;
  // Three 120-wide blocks need 360, more than the container's 300, so compressing gives 300 / 3 =
  // 100, the same as stretching did.
  bar->compressBlock = true;
  bar->Setup();
  EXPECT_EQ(Widths(), (std::vector<float>{100, 100, 100})) << "120-wide blocks would overflow 300";

  bar->compressBlock = false;
  bar->Setup();
  EXPECT_EQ(Widths(), (std::vector<float>{120, 120, 120})) << "without either, the template's width";
}

TEST_F(BarTest, ValuesFillTheBlocksInTurn) {
  Bar(250, 100);
  Frames(1);
  // Each block fills by its own share of the maximum. The third stands for only 50, so 225 leaves
  // it 25 and a fill of 0.5, not 0.25. Values outside 0 to 250 are clamped.
  struct Case {
    float hp;
    std::vector<float> fills;
  } cases[] = {
      {150, {1, 0.5f, 0}},  {250, {1, 1, 1}},   {225, {1, 1, 0.5f}}, {999, {1, 1, 1}},
      {0, {0, 0, 0}},       {-40, {0, 0, 0}},   {100, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    hero->hp = c.hp;
    Frames(1);
    EXPECT_EQ(Fills(), c.fills) << "hp " << c.hp;
  }
}

// The bar leaves its fills alone while what they come from stays the same, so each step here
// changes one thing the fills depend on and holds the value where a stale fill would show.
TEST_F(BarTest, FillsFollowTheMaximumAndNewBlocksWhileTheValueStaysTheSame) {
  Bar(250, 100);
  Frames(1);
  struct Step {
    const char* change;
    std::function<void()> apply;
    std::vector<float> fills;
  };
  // The rows build on each other, so their order matters. With the maximum at 120 and the value at
  // 150, the second of the three old blocks stands for 20 and is full. Setup() then makes two
  // blocks from 1.2, and with 20 per block a value of 30 fills one and half of the next.
  const std::vector<Step> steps = {
      {"a value", [&] { hero->hp = 150; }, {1, 0.5f, 0}},
      {"nothing", [] {}, {1, 0.5f, 0}},
      {"a lower maximum, the same value", [&] { hero->maxHp = 120; }, {1, 1, 0}},
      {"another value", [&] { hero->hp = 30; }, {0.3f, 0, 0}},
      {"new blocks for the maximum, the same value", [&] { bar->Setup(); }, {0.3f, 0}},
      {"a block's fill reset by a new block row", [&] { bar->ResetDisplay(); bar->Setup(); }, {0.3f, 0}},
      {"the block size, the same value", [&] { bar->amountPerBlock = 20; }, {1, 0.5f}},
  };
  for (const Step& st : steps) {
    st.apply();
    Frames(1);
    const std::vector<float> fills = Fills();
    ASSERT_EQ(fills.size(), st.fills.size()) << st.change;
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_FLOAT_EQ(fills[i], st.fills[i]) << st.change << ", block " << i;
  }
}

TEST_F(BarTest, SetupAgainReplacesTheBlocksWhileALaterMaximumOnlyChangesTheFills) {
  Bar(250, 100);
  Frames(1);
  hero->maxHp = 400;
  hero->hp = 400;
  Frames(1);
  EXPECT_EQ(bar->displayedObjects.size(), 3u) << "the blocks are built only by Setup";
  bar->Setup();
  Frames(1);
  EXPECT_EQ(bar->displayedObjects.size(), 4u);
  // The container's children are counted as well, since old blocks left in the scene would make 3
  // + 4 = 7 even if the bar had dropped them from its list.
  EXPECT_EQ(bar->object().children().size(), 4u) << "the old blocks are gone";
}

TEST_F(BarTest, ABarWithoutASourceOrContainerSaysSo) {
  LogCapture log;
  auto* holder = Panel("LonelyBar", {300, 20});
  auto* b = holder->AddComponent<ObjectBarDisplay>();
  b->displayBlock = Block(40);
  Frames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LonelyBar has no link target!")) << log.Text();
  EXPECT_TRUE(b->displayedObjects.empty());

  log.Clear();
  b->linkObject = &hero->object();
  hero->maxHp = 100;
  b->Setup();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Bar Display has no container!")) << log.Text();
  // Setup() has just logged an error of its own, which must not be part of the count of one per
  // frame.
  log.Clear();
  Frames(3);
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << "each frame's display says it cannot: " << log.Text();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Bar Display LonelyBar cannot display"));
}

TEST_F(BarTest, AContainerStretchedByItsAnchorsIsMeasuredAsLaidOut) {
  auto* holder = world.CreateObject("Wide", canvas);
  auto* rt = holder->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0.5f, 0};  // half the 1280-pixel canvas
  // With sizeDelta.x at 0 the width comes from the anchors alone, so a bar that read sizeDelta
  // would get 0. The vertical anchors coincide, so the height is just the 30 given here.
  rt->sizeDelta = {0, 30};
  hero->maxHp = 4;
  auto* b = holder->AddComponent<ObjectBarDisplay>();
  b->linkObject = &hero->object();
  b->amountPerBlock = 1;
  b->stretchBlock = true;
  b->displayBlock = Block(40);
  b->displayContainer = rt;
  Frames(1);
  EXPECT_FLOAT_EQ(b->containerWidth, 640);
  EXPECT_FLOAT_EQ(b->containerHeight, 30);
  EXPECT_FLOAT_EQ(b->blockWidth, 160);
}

}  // namespace
}  // namespace tc::test
