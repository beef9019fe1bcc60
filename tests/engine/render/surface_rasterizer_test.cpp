// The rasteriser's fast paths for textured rows (rows that run along the texture, texels that
// repeat) against its plain per-texel path: the pixels must be the same bit for bit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/surface_rasterizer.h"

namespace tc {
namespace {

// A 13 x 9 texture with every kind of neighbourhood: clear texels, a block of one colour,
// translucent and opaque noise, and a hard edge between them.
PixelImage FastPathTexture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 13, 9, 32, SDL_PIXELFORMAT_RGBA32);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      uint32_t n = next();
      if (x < 3) p[0] = p[1] = p[2] = p[3] = 0;                                    // clear
      else if (x < 7 && y < 5) p[0] = 200, p[1] = 40, p[2] = 90, p[3] = 255;      // one colour
      else if (x < 10) p[0] = n >> 24, p[1] = n >> 16, p[2] = n >> 8, p[3] = 255;  // opaque noise
      else p[0] = n >> 24, p[1] = n >> 16, p[2] = n >> 8, p[3] = (n >> 4) & 0xFF;  // translucent noise
    }
  PixelImage img = PixelImage::FromSurface(s);
  SDL_FreeSurface(s);
  return img;
}

struct FastPathCase {
  const char* name;
  float x0, y0, x1, y1;  // the quad's corners on the target
  float angle;            // degrees about its centre
  SDL_Color c0, c1;       // colours of the first and the other corners (equal: one tint)
  bool additive;
  bool flipU;
};

// Draws the case's quad over a busy background, with or without the fast paths.
std::vector<uint32_t> DrawFastPathCase(const FastPathCase& c, const PixelImage& tex, bool fast) {
  constexpr int kW = 71, kH = 53;
  std::vector<uint32_t> px(kW * kH);
  for (int i = 0; i < kW * kH; ++i) px[i] = (i % 7 == 0) ? 0x80402010u : 0xFF000000u | (i * 2654435761u >> 8);
  PixelTarget target{reinterpret_cast<uint8_t*>(px.data()), kW, kH, kW * 4};
  const float cx = (c.x0 + c.x1) / 2, cy = (c.y0 + c.y1) / 2;
  const float k = std::cos(c.angle * 3.14159265f / 180), s = std::sin(c.angle * 3.14159265f / 180);
  auto corner = [&](float x, float y, float u, float v, SDL_Color col) {
    float dx = x - cx, dy = y - cy;
    return SDL_Vertex{{cx + dx * k - dy * s, cy + dx * s + dy * k}, col, {c.flipU ? 1 - u : u, v}};
  };
  const SDL_Vertex q[4] = {corner(c.x0, c.y0, 0, 0, c.c0), corner(c.x1, c.y0, 1, 0, c.c1), corner(c.x1, c.y1, 1, 1, c.c1),
                           corner(c.x0, c.y1, 0, 1, c.c1)};
  const SDL_Vertex tris[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
  const bool before = SurfaceRasterizer::FastPaths();
  SurfaceRasterizer::SetFastPaths(fast);
  {
    SurfaceRasterizer r;
    r.SetTarget(target);
    r.Triangles(tris, 6, &tex, c.additive);
    r.Flush();
  }
  SurfaceRasterizer::SetFastPaths(before);
  return px;
}

TEST(SurfaceRasterizer, FastPathsGiveThePlainPathsPixels) {
  const PixelImage tex = FastPathTexture();
  const SDL_Color white{255, 255, 255, 255}, tint{255, 180, 60, 255}, faded{90, 255, 200, 140}, clear{40, 50, 60, 0};
  const FastPathCase cases[] = {
      {"unscaled", 10, 10, 23, 19, 0, white, white, false, false},
      {"magnified", -3.3f, 2.6f, 66.2f, 49.7f, 0, white, white, false, false},
      {"magnified and tinted", 4.5f, 1.25f, 60.1f, 40.8f, 0, tint, tint, false, false},
      {"translucent tint", 2, 3, 50.5f, 44, 0, faded, faded, false, false},
      {"additive", 0.7f, 0.2f, 70.3f, 52.9f, 0, faded, faded, true, false},
      {"additive white", 5, 5, 40, 30, 0, white, white, true, false},
      {"minified", 20.2f, 20.7f, 27.1f, 24.4f, 0, tint, tint, false, false},
      {"mirrored", 8.4f, 6.6f, 61.9f, 45.3f, 0, tint, tint, false, true},
      {"colour across the quad", 3, 3, 68, 50, 0, tint, faded, false, false},
      {"clear tint", 3, 3, 68, 50, 0, clear, clear, false, false},
      {"partly off the target", -40, -30, 50, 40, 0, white, white, false, false},
      {"rotated", 10, 8, 60, 44, 17, tint, tint, false, false},
      {"upside down", 12, 9, 58, 43, 180, faded, faded, false, false},
  };
  for (const FastPathCase& c : cases) {
    const std::vector<uint32_t> fast = DrawFastPathCase(c, tex, true), plain = DrawFastPathCase(c, tex, false);
    int differing = 0, first = -1;
    for (size_t i = 0; i < fast.size(); ++i)
      if (fast[i] != plain[i]) {
        ++differing;
        if (first < 0) first = static_cast<int>(i);
      }
    EXPECT_EQ(differing, 0) << c.name << ": first at pixel " << first;
  }
}

TEST(SurfaceRasterizer, PlainPathStillDrawsTheTexture) {
  // The check above is empty if neither path draws: the unscaled quad shows the texture's
  // one-colour block and leaves the clear texels' pixels as they were.
  const PixelImage tex = FastPathTexture();
  const FastPathCase c{"unscaled", 10, 10, 23, 19, 0, {255, 255, 255, 255}, {255, 255, 255, 255}, false, false};
  for (bool fast : {true, false}) {
    const std::vector<uint32_t> px = DrawFastPathCase(c, tex, fast);
    const std::vector<uint32_t> bg = DrawFastPathCase({"none", 0, 0, 0, 0, 0, {}, {}, false, false}, tex, fast);
    const int w = 71;
    EXPECT_EQ(px[12 * w + 15], 0xFF5A28C8u) << "block texel (5, 2), fast " << fast;
    EXPECT_EQ(px[12 * w + 11], bg[12 * w + 11]) << "clear texel (1, 2), fast " << fast;
  }
}

}  // namespace
}  // namespace tc
