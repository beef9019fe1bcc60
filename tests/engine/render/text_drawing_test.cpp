// Text drawn by the render system into an offscreen software target: what a frame queues lives
// until the frame is drawn, and changing numbers come from cached images.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"
#include "render_test_support.h"

namespace tc {
namespace {

using test::PixelAt;

/// Draws whatever its function draws, in screen space (canvas pixels, origin bottom-left).
class TextBoard : public Renderer {
  TC_COMPONENT(TextBoard, Renderer)
 public:
  std::function<void(Painter&)> draw;
  template <class D>
  static void Describe(D&) {}
  void Draw(Painter& painter) override {
    if (draw) draw(painter);
  }
  RenderSpace Space() const override { return RenderSpace::Screen; }
};

constexpr int kCols = 10, kCellW = 40, kCellH = 12;

TextStyle SmallText() {
  TextStyle style;
  style.size = 9;
  style.color = Color::White();
  return style;
}

/// A different word of letters for every `i` ("ba", "ca", ...), so no two share a run.
std::string Word(int i) {
  std::string w;
  do {
    w += static_cast<char>('a' + i % 26);
    i /= 26;
  } while (i > 0);
  return w + "x";
}

/// Words 0 .. count-1 in a grid of kCols columns from the top left.
void DrawGrid(Painter& painter, int count, int height) {
  for (int i = 0; i < count; ++i) {
    Vec2 at{static_cast<float>(i % kCols * kCellW), static_cast<float>(height - i / kCols * kCellH)};
    painter.DrawText(Word(i), at, SmallText());
  }
}

class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TextCache::HasFont()) GTEST_SKIP() << "no TrueType font here; the built-in font keeps no images";
  }
  /// A world whose one board draws with `draw`, into a w x h surface.
  void Make(int w, int h, std::function<void(Painter&)> draw) {
    size_.emplace(w, h);
    test::AddCamera(world_);
    world_.CreateObject("Board")->AddComponent<TextBoard>()->draw = std::move(draw);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    resources_ = std::make_unique<RenderResources>(surface_);
  }
  void DrawFrame() { world_.System<RenderSystem>().DrawFrame(*resources_, surface_->w, surface_->h); }
  ~TextDrawing() override {
    resources_.reset();
    if (surface_) SDL_FreeSurface(surface_);
  }

  std::optional<test::LogicalSize> size_;
  World world_;
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<RenderResources> resources_;
};

TEST_F(TextDrawing, AFrameWithMoreLinesThanTheCacheHoldsDrawsThemAll) {
  // 700 different lines in one frame, more than the cache keeps: every line queued must still
  // be there when the frame is drawn (an evicted line was read after it was freed).
  ASSERT_GT(700u, TextCache::kMaxRuns);
  const int rows = 70, w = kCols * kCellW, h = rows * kCellH;
  Make(w, h, [&](Painter& p) { DrawGrid(p, kCols * rows, h); });
  DrawFrame();
  std::vector<uint8_t> many(static_cast<const uint8_t*>(surface_->pixels),
                            static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(surface_->pitch) * h);

  // The first 100 lines drawn by a frame that holds nothing else, from a fresh cache.
  World alone;
  test::AddCamera(alone);
  alone.CreateObject("Board")->AddComponent<TextBoard>()->draw = [&](Painter& p) { DrawGrid(p, 100, h); };
  SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  {
    RenderResources res(want);
    alone.System<RenderSystem>().DrawFrame(res, w, h);
  }
  int differing = 0, inked = 0;
  for (int y = 0; y < 10 * kCellH; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* a = many.data() + static_cast<size_t>(y) * surface_->pitch + x * 4;
      test::Rgba b = PixelAt(want, x, y);
      inked += b.r > 0;
      differing += std::abs(a[0] - b.r) > 2;
    }
  SDL_FreeSurface(want);
  EXPECT_GT(inked, 500);
  EXPECT_EQ(differing, 0) << "the first lines of a crowded frame look as they do alone";
  EXPECT_LE(resources_->text().Size(), TextCache::kMaxRuns) << "trimmed once the frame is drawn";
  // The next frame draws the same picture, partly from what is cached.
  DrawFrame();
  EXPECT_EQ(std::memcmp(many.data(), surface_->pixels, many.size()), 0);
}

TEST_F(TextDrawing, RunsNotDrawnForAWhileAreFreed) {
  int count = 60;
  Make(kCols * kCellW, 10 * kCellH, [&](Painter& p) { DrawGrid(p, count, 10 * kCellH); });
  DrawFrame();
  EXPECT_EQ(resources_->text().Size(), 60u);
  count = 5;
  for (long f = 0; f <= TextCache::kIdleFrames; ++f) DrawFrame();
  EXPECT_EQ(resources_->text().Size(), 5u) << "only what the frames still draw is kept";
}

TEST_F(TextDrawing, ChangingNumbersReuseTheDigitsImages) {
  // A HUD: a score, a time and a count that change every frame, two of them outlined.
  long frame = 0;
  Make(200, 60, [&](Painter& p) {
    TextStyle outlined = SmallText();
    outlined.outlineWidth = 1;
    p.DrawText("Score " + std::to_string(frame * 7919 % 1000003), {2, 58}, outlined);
    p.DrawText(std::to_string(frame / 60) + ":" + std::to_string(frame % 60) + "s", {2, 40}, outlined);
    p.DrawText("x" + std::to_string(frame % 97), {2, 20}, SmallText());
  });
  for (; frame < 400; ++frame) DrawFrame();
  // "Score ", ":", "s", "x" and the ten digits, plain and outlined at most.
  EXPECT_LE(resources_->text().Size(), 28u);
}

/// The line as SDL_ttf draws it whole, for comparison.
SDL_Surface* WholeLine(const char* text, int sizePx) {
  const char* path = std::getenv("TC_FONT");
  std::string file = path ? path : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(file) || (!TTF_WasInit() && TTF_Init() != 0)) return nullptr;
  TTF_Font* font = TTF_OpenFont(file.c_str(), sizePx);
  if (!font) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  TTF_CloseFont(font);
  return rgba;
}

TEST_F(TextDrawing, ALineDrawnInRunsLooksLikeTheWholeLine) {
  // Where the runs meet (a word, a space, digits, punctuation, ink hanging past an advance or
  // before a glyph's start) the glyphs keep the line's spacing: the picture matches SDL_ttf's
  // own rendering of the whole line.
  const char* kLines[] = {"Score 1234567890", "Lv.7 - 0:59.25", "x10 HP 100/250", "7j 3/f 1,5"};
  for (const char* text : kLines) {
    SDL_Surface* want = WholeLine(text, 18);
    if (!want) GTEST_SKIP() << "no DejaVu Sans file to compare with";
    test::LogicalSize size(want->w + 8, want->h + 8);
    World world;
    test::AddCamera(world);
    world.CreateObject("Board")->AddComponent<TextBoard>()->draw = [&](Painter& p) {
      TextStyle style;
      style.size = 18;
      p.DrawText(text, {4, static_cast<float>(want->h + 4)}, style);
    };
    SDL_Surface* got = RenderToSurface(world, want->w + 8, want->h + 8);
    ASSERT_TRUE(got);
    int worst = 0, inked = 0;
    for (int y = 0; y < want->h; ++y)
      for (int x = 0; x < want->w; ++x) {
        int a = PixelAt(want, x, y).a;
        inked += a > 128;
        worst = std::max(worst, std::abs(PixelAt(got, x + 4, y + 4).r - a));
      }
    EXPECT_GT(inked, 50) << text;
    EXPECT_LE(worst, 2) << text;
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
  }
}

}  // namespace
}  // namespace tc
