// Sprite pixels made in the background by the art workers: the same pixels as made on the spot,
// a frame that needs them before a worker is done still draws them whole, dropping art at any
// moment of its job is safe, and textures are only made from pixels already there. Also the
// averaging of supersamples against a plain average.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_raster.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/surface_rasterizer.h"
#include "render_test_support.h"

namespace tc {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(SDL_Surface* s) {
  Bytes out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<long>(y) * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

bool WaitReady(const Sprite& s) {
  for (int i = 0; i < 5000 && !s.IsSurfaceReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return s.IsSurfaceReady();
}

/// Outlined art of several kinds and sizes, in an atlas of this suite's own.
std::vector<Sprite*> MakeArt() {
  std::vector<Sprite*> out;
  for (int i = 0; i < 12; ++i) {
    ArtShape body;
    body.type = i % 3 == 0 ? ShapeType::Circle : i % 3 == 1 ? ShapeType::Rect : ShapeType::Ellipse;
    body.radius = 0.4f + 0.05f * static_cast<float>(i);
    body.size = {0.6f + 0.1f * static_cast<float>(i), 0.5f};
    body.radii = {0.7f, 0.3f + 0.02f * static_cast<float>(i)};
    body.rotation = 15.0f * static_cast<float>(i);
    body.fill = {0.2f + 0.06f * static_cast<float>(i), 0.8f, 0.4f, 0.9f};
    ArtShape stripe;
    stripe.type = ShapeType::Stroke;
    stripe.points = {{-0.4f, -0.2f}, {0.1f, 0.3f}, {0.5f, -0.1f}};
    stripe.width = 0.08f;
    stripe.fill = {1, 1, 1, 0.7f};
    SpriteArt art;
    art.shapes = {body, stripe};
    art.pixelsPerUnit = 40.0f + 8.0f * static_cast<float>(i);
    out.push_back(SpriteLibrary::Add("pixels_test", "art" + std::to_string(i), art, ArtAtlas{}));
  }
  return out;
}

TEST(SpritePixels, AnArtWorkerMakesTheSamePixelsAsTheMainThread) {
  for (Sprite* s : MakeArt()) {
    const Bytes want = BytesOf(s->Surface());
    ASSERT_FALSE(want.empty()) << s->assetName;
    // Finished by a worker before it is asked for, and asked for at once (made here or waited for).
    for (bool waitFirst : {true, false}) {
      s->DropSurface();
      s->PrepareSurface();
      if (waitFirst) {
        ASSERT_TRUE(WaitReady(*s)) << s->assetName;
      }
      EXPECT_EQ(BytesOf(s->Surface()), want) << s->assetName << (waitFirst ? " (worker done first)" : " (asked at once)");
      EXPECT_TRUE(s->IsSurfaceReady());
    }
  }
}

TEST(SpritePixels, ArtDroppedAtAnyMomentOfItsJobIsSafeAndMadeAfresh) {
  std::vector<Sprite*> art = MakeArt();
  const Bytes want = BytesOf(art[5]->Surface());
  for (int round = 0; round < 20; ++round) {
    for (Sprite* s : art) s->PrepareSurface();
    // Some jobs have not begun, some are under way, some are done.
    std::this_thread::sleep_for(std::chrono::microseconds(round * 200));
    for (Sprite* s : art) s->DropSurface();
  }
  EXPECT_FALSE(art[5]->IsSurfaceReady());
  EXPECT_EQ(BytesOf(art[5]->Surface()), want);
  // Art replaced while its job is queued: the new art is what shows.
  art[6]->PrepareSurface();
  ArtShape dot;
  dot.type = ShapeType::Circle;
  dot.radius = 0.3f;
  SpriteArt small;
  small.shapes = {dot};
  Sprite* replaced = SpriteLibrary::Add("pixels_test", "art6", small, ArtAtlas{});
  ASSERT_EQ(replaced, art[6]);
  SDL_Surface* now = replaced->Surface();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->w, replaced->PixelWidth());
}

TEST(SpritePixels, AFrameDrawsSpritesWhoseWorkersAreNotDoneWhole) {
  test::LogicalSize size(160, 90);
  World world;
  test::AddCamera(world, 4);
  std::vector<Sprite*> art = MakeArt();
  for (size_t i = 0; i < art.size(); ++i) {
    SceneObject* o = world.CreateObject("S" + std::to_string(i));
    o->SetLocalPosition({-6.0f + static_cast<float>(i), static_cast<float>(i % 4) - 1.5f, 0});
    o->AddComponent<SpriteRenderer>()->SetSprite(art[i]);
  }
  SDL_Surface* want = RenderToSurface(world, 160, 90);
  for (Sprite* s : art) {
    s->DropSurface();
    s->PrepareSurface();
  }
  SDL_Surface* got = RenderToSurface(world, 160, 90);
  ASSERT_TRUE(want && got);
  EXPECT_EQ(BytesOf(got), BytesOf(want)) << "each sprite is waited for or made at its first use, never drawn half made";
  SDL_FreeSurface(want);
  SDL_FreeSurface(got);
}

TEST(SpritePixels, TexturesAreMadeAheadOnlyFromPixelsAlreadyThere) {
  std::vector<Sprite*> art = MakeArt();
  for (Sprite* s : art) s->DropSurface();
  art[0]->Surface();
  art[1]->PrepareSurface();
  ASSERT_TRUE(WaitReady(*art[1]));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  {
    RenderResources res(target);
    const std::vector<Sprite*> three = {art[0], art[1], art[2]};
    EXPECT_EQ(res.Prewarm(three), 1u) << "the third has no pixels yet and is left for later";
    EXPECT_FALSE(art[2]->HasSurface()) << "nothing is rasterised ahead of its use";
    EXPECT_EQ(res.Prewarm(three), 1u);
    art[2]->Surface();
    EXPECT_EQ(res.Prewarm(three), 0u);
    EXPECT_EQ(res.Prewarm(three, 0.0), 0u) << "what has its texture costs nothing";
  }
  SDL_FreeSurface(target);
}

TEST(SpriteRaster, SupersamplesAverageAsAPlainMeanDoes) {
  // Random premultiplied samples (colour never above alpha), and fully opaque white at 16 x 16,
  // the most a 16-bit lane of the averaging holds.
  std::mt19937 rng(3);
  for (int factor : {1, 2, 3, 4, 16}) {
    const int w = 7, h = 5, bw = w * factor, bh = h * factor;
    for (bool white : {false, true}) {
      std::vector<uint32_t> big(static_cast<size_t>(bw) * bh);
      for (uint32_t& p : big) {
        uint32_t a = white ? 255 : rng() % 256;
        if (!white && rng() % 4 == 0) a = 0;
        auto c = [&] { return white ? 255u : (a ? rng() % (a + 1) : 0u); };
        p = c() | (c() << 8) | (c() << 16) | (a << 24);
      }
      const PixelTarget t{reinterpret_cast<uint8_t*>(big.data()), bw, bh, bw * 4};
      SDL_Surface* out = DownsamplePremultiplied(t, factor);
      ASSERT_TRUE(out);
      const uint32_t n = static_cast<uint32_t>(factor * factor);
      int wrong = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t sum[4] = {0, 0, 0, 0};
          for (int sy = 0; sy < factor; ++sy)
            for (int sx = 0; sx < factor; ++sx)
              for (int c = 0; c < 4; ++c) sum[c] += (big[static_cast<size_t>(y * factor + sy) * bw + x * factor + sx] >> (8 * c)) & 0xFF;
          test::Rgba want{0, 0, 0, 0};
          if (sum[3] > 0) {
            auto straight = [&](int c) { return static_cast<int>(std::min<uint32_t>(255, (sum[c] * 255 + sum[3] / 2) / sum[3])); };
            want = {straight(0), straight(1), straight(2), static_cast<int>((sum[3] + n / 2) / n)};
          }
          test::Rgba got = test::PixelAt(out, x, y);
          wrong += got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a;
        }
      EXPECT_EQ(wrong, 0) << "factor " << factor << (white ? ", opaque white" : ", random");
      SDL_FreeSurface(out);
    }
  }
}

}  // namespace
}  // namespace tc
