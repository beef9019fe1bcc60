// Widgets drawn offscreen: fill fractions, opacity limits, layout by anchors, and text in the
// TrueType font and the built-in fallback.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/render/text_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "ui_test_support.h"

namespace tc {
namespace {

using test::UiFixture;

// Rows are `pitch` bytes apart and pixels four, with red in the first byte: (640, 360) reads 360
// rows down and 2560 bytes in. Fractions are cut off and nothing checks the range, so the point
// must lie on the surface.
int RedAt(SDL_Surface* s, Vec2 screen) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + static_cast<long>(screen.y) * s->pitch +
                   static_cast<long>(screen.x) * 4;
  return p[0];
}

// Joins the canvas fixture to a camera and owns the latest picture. A widget change shows in Red()
// only after another Frame().
class WidgetPixels : public ::testing::Test, public UiFixture {
 protected:
  void SetUp() override {
    SceneObject* cam = world.CreateObject("Camera");
    // Black makes the red channel exactly 0 wherever nothing is drawn, which the tests for "not
    // filled" compare against.
    cam->AddComponent<Camera>()->backgroundColor = Color::Black();
  }
  ~WidgetPixels() override {
    if (frame_) SDL_FreeSurface(frame_);
  }
  Image* RedImage(Vec2 offset, Vec2 size, SceneObject* parent = nullptr) {
    auto* img = Widget("Image", offset, size, parent)->AddComponent<Image>();
    img->color = {1, 0, 0, 1};
    return img;
  }
  // The previous picture is freed first, so a pointer from an earlier call dies here. The size
  // equals the logical canvas size, so one canvas unit is one pixel.
  SDL_Surface* Frame() {
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = RenderToSurface(world, 1280, 720, 1);
    return frame_;
  }
  // The offset is y up from the centre: {50, 50} reads pixel (690, 310). Frame() must have run, as
  // `frame_` starts null.
  int Red(Vec2 offset) { return RedAt(frame_, Screen(offset)); }
  SDL_Surface* frame_ = nullptr;
};

TEST_F(WidgetPixels, FillFractionIsLimitedToZeroToOne) {
  Image* bar = RedImage({}, {200, 40});
  bar->imageType = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  // The setter limits the stored value itself, so the field reads back as 1.
  bar->SetFillAmount(1.7f);
  EXPECT_EQ(bar->fillAmount, 1);
  bar->SetFillAmount(-0.3f);
  EXPECT_EQ(bar->fillAmount, 0);
  // Data can hold anything; what is used is limited.
  bar->fillAmount = 2.5f;
  EXPECT_EQ(bar->FillAmount(), 1);
  Frame();
  // The bar spans -100 to 100, so these samples lie 10 pixels inside either end and both light up
  // only when it is full.
  EXPECT_GT(Red({90, 0}), 200);
  EXPECT_GT(Red({-90, 0}), 200);
  bar->fillAmount = -4;
  Frame();
  EXPECT_EQ(Red({-90, 0}), 0) << "a negative fill shows nothing";

  // Half of 200 pixels fills -100 to 0, which holds the sample at -50 but not the one at 50.
  bar->fillAmount = 0.5f;
  Frame();
  EXPECT_GT(Red({-50, 0}), 200) << "half a bar from the left";
  EXPECT_EQ(Red({50, 0}), 0);
  bar->fillOrigin = 1;
  Frame();
  EXPECT_EQ(Red({-50, 0}), 0) << "half a bar from the right";
  EXPECT_GT(Red({50, 0}), 200);
}

TEST_F(WidgetPixels, RadialFillSweepsClockwiseFromTheTop) {
  // The samples at 50 by 50 lie on the diagonals, 45 degrees into their quadrants and well inside
  // the square.
  Image* cover = RedImage({}, {200, 200});
  cover->imageType = ImageType::Filled;
  cover->fillMethod = FillMethod::Radial360;
  cover->fillOrigin = 2;  // top
  cover->fillAmount = 0.25f;
  Frame();
  EXPECT_GT(Red({50, 50}), 200) << "a quarter clockwise from the top is the upper right";
  EXPECT_EQ(Red({-50, 50}), 0);
  EXPECT_EQ(Red({50, -50}), 0);
  // 0.6 of a turn is 216 degrees. {-30, -80} lies about 201 degrees clockwise from the top, inside
  // the sweep; {-50, 50} lies at 315, outside it.
  cover->fillAmount = 0.6f;
  Frame();
  EXPECT_GT(Red({50, -50}), 200);
  EXPECT_GT(Red({-30, -80}), 200) << "past half way: into the lower left";
  EXPECT_EQ(Red({-50, 50}), 0);
  // The same 216 degrees now run the other way, and {60, 60} lies 315 degrees anticlockwise from
  // the top, so it stays dark.
  cover->fillClockwise = false;
  Frame();
  EXPECT_GT(Red({-50, 50}), 200) << "anticlockwise starts in the upper left";
  EXPECT_EQ(Red({60, 60}), 0);
}

TEST_F(WidgetPixels, GroupOpacityMultipliesAndIsLimited) {
  world.BeginBatch();
  SceneObject* panel = Widget("Panel", {}, {400, 400});
  auto* outer = panel->AddComponent<UIGroup>();
  SceneObject* inner = Widget("Inner", {}, {400, 400}, panel);
  auto* innerGroup = inner->AddComponent<UIGroup>();
  Image* img = RedImage({}, {100, 100}, inner);
  world.EndBatch();

  outer->alpha = 0.5f;
  innerGroup->alpha = 0.5f;
  Frame();
  // 0.5 * 0.5 * 255 is 63.75; the tolerance leaves room for rounding in the blend.
  EXPECT_NEAR(Red({}), 64, 3) << "half of half over black";
  outer->alpha = 3;
  innerGroup->alpha = 1;
  EXPECT_EQ(outer->EffectiveAlpha(), 1);
  Frame();
  EXPECT_EQ(Red({}), 255);
  img->color.a = 9;
  Frame();
  EXPECT_EQ(Red({}), 255) << "a colour above one is one";
  outer->alpha = -1;
  Frame();
  EXPECT_EQ(Red({}), 0) << "below zero is invisible";
  EXPECT_TRUE(ui().PointerOverUi(Screen({}))) << "but an invisible widget still takes presses";
  // The outer alpha is still -1 here, so full red proves that the parent's factor is dropped and
  // not merely limited.
  innerGroup->ignoreParentGroups = true;
  Frame();
  EXPECT_EQ(Red({}), 255) << "a group that ignores its parents starts afresh";
  // Unlike a direct write to `alpha`, the setter limits what is stored.
  outer->SetAlpha(7);
  EXPECT_EQ(outer->alpha, 1);
}

TEST_F(WidgetPixels, AnchorsPlaceAndStretchRectangles) {
  // Stretched across the top strip of the canvas, 60 pixels tall, inset 10 at each side.
  SceneObject* top = world.CreateObject("TopBar", canvasObject);
  auto* rt = top->AddComponent<RectTransform>();
  // Anchors are fractions of the parent, y up, and `sizeDelta` is added to the anchored span: 1280
  // - 20 is 1260 wide, from 10 to 1270. The pivot on the top edge hangs the 60 pixels down from
  // 720 to 660.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {-20, 60};
  UiNode n;
  ASSERT_TRUE(ui().NodeOf(*top, n));
  EXPECT_EQ(n.toCanvas.Apply(n.min), (Vec2{10, 660}));
  EXPECT_EQ(n.toCanvas.Apply(n.max), (Vec2{1270, 720}));

  // A child pinned to its parent's lower-right corner, pivot at its own lower right.
  SceneObject* badge = world.CreateObject("Badge", top);
  auto* b = badge->AddComponent<RectTransform>();
  // The parent's corner is (1270, 660), so the offset puts the pivot at (1265, 665). The 30 by 20
  // badge grows left and up from there, to a top of 685.
  b->anchorMin = b->anchorMax = {1, 0};
  b->pivot = {1, 0};
  b->anchoredPosition = {-5, 5};
  b->sizeDelta = {30, 20};
  badge->AddComponent<Image>()->color = {1, 0, 0, 1};
  ASSERT_TRUE(ui().NodeOf(*badge, n));
  EXPECT_EQ(n.toCanvas.Apply(n.max), (Vec2{1265, 685}));
  // A doubled scale grows it about its pivot.
  badge->SetLocalScale({2, 2, 1});
  ASSERT_TRUE(ui().NodeOf(*badge, n));
  // Doubled to 60 by 40, the badge keeps its pivot corner in place: only the left and top edges
  // move.
  EXPECT_EQ(n.toCanvas.Apply(n.min), (Vec2{1265 - 60, 665}));
  Frame();
  EXPECT_GT(RedAt(frame_, {1240, 720 - 670}), 200);
}

TEST_F(WidgetPixels, TextDrawsInsideItsRectangleInEitherFont) {
  auto* t = Widget("Label", {}, {400, 80})->AddComponent<Text>();
  t->text = "THUNDERCLAW";
  t->fontSize = 48;
  t->color = {1, 0, 0, 1};
  for (bool builtIn : {false, true}) {
    SCOPED_TRACE(builtIn ? "built-in pixel font" : "TrueType font");
    if (!builtIn && !TextCache::HasFont()) continue;  // this machine has only the built-in one
    // The font choice is shared by the whole process, so it is switched back right after the
    // frame, before any check can end the test.
    TextCache::UseBuiltInFont(builtIn);
    Frame();
    TextCache::UseBuiltInFont(false);
    int lit = 0, outside = 0, left = 10000, right = -1;
    // The scan goes 40 pixels past the rectangle at the sides and 20 above and below, so that
    // glyphs spilling over are counted as outside.
    for (int y = 300; y < 420; ++y)
      for (int x = 400; x < 880; ++x) {
        bool inRect = x >= 440 && x < 840 && y >= 320 && y < 400;
        if (RedAt(frame_, {static_cast<float>(x), static_cast<float>(y)}) <= 128) continue;
        (inRect ? lit : outside)++;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    EXPECT_GT(lit, 300) << "the glyphs are drawn";
    EXPECT_EQ(outside, 0) << "centred text of this size fits its rectangle";
    // `right` is the last lit column, so the edge of the text is one further on.
    EXPECT_NEAR((left + right + 1) * 0.5f, 640, 6) << "centred on the rectangle";
    // Eleven cells of six, less the gap after the last, at 48 / 9 pixels a cell: what is
    // measured is what is drawn, so the centring holds.
    if (builtIn) {
      // That is 352 less 5.33, about 346.7 pixels.
      EXPECT_NEAR(right + 1 - left, 11 * 6 * 48.0f / 9 - 48.0f / 9, 3);
    }
  }
  EXPECT_FALSE(ui().PointerOverUi(Screen({}))) << "text does not take presses unless asked";
}

TEST_F(WidgetPixels, BuiltInFontDrawsACharacterBeyondAsciiAsOneMark) {
  auto* t = Widget("Label", {}, {600, 80})->AddComponent<Text>();
  t->fontSize = 36;
  t->color = {1, 0, 0, 1};
  TextCache::UseBuiltInFont(true);
  // The literal is split before the A because a hex escape takes every hex digit that follows, and
  // A is one.
  t->text = "\xC3\x89\xE2\x80\xA6" "A";  // E acute, an ellipsis, A: three characters in six bytes
  Frame();
  std::vector<int> accented;
  // One pixel row through the middle of the label, wider than its rectangle, serves as the
  // fingerprint of what was drawn.
  for (int x = 300; x < 980; ++x) accented.push_back(RedAt(frame_, {static_cast<float>(x), 360}));
  t->text = "??A";
  Frame();
  TextCache::UseBuiltInFont(false);
  std::vector<int> plain;
  for (int x = 300; x < 980; ++x) plain.push_back(RedAt(frame_, {static_cast<float>(x), 360}));
  // Without this check two blank rows would also compare equal.
  EXPECT_GT(std::count_if(plain.begin(), plain.end(), [](int r) { return r > 128; }), 10) << "the row crosses the glyphs";
  EXPECT_EQ(accented, plain) << "measured and drawn as three characters, the font's '?' for each it lacks";
}

}  // namespace
}  // namespace tc
