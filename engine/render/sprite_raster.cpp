#include "engine/render/sprite_raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/surface_rasterizer.h"
#include "engine/render/tessellate.h"

namespace tc {
namespace {

// Samples per pixel side, and the most memory one supersampled sprite may take.
constexpr int kSamples = 4;
constexpr long kMaxSampleBytes = 64L * 1024 * 1024;

}  // namespace

SDL_Surface* DownsamplePremultiplied(const PixelTarget& big, int factor) {
  factor = std::clamp(factor, 1, 16);  // 16 x 16 samples of 255 still fit a 16-bit lane
  const int w = big.w / factor, h = big.h / factor;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  SDL_LockSurface(out);
  const uint32_t n = static_cast<uint32_t>(factor * factor);
  // Sums of each output pixel's samples, two channels per word in 16-bit lanes: red and blue
  // in `rb`, green and alpha in `ga` (RGBA32 is r, g, b, a in memory).
  std::vector<uint32_t> rb(static_cast<size_t>(w)), ga(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    std::fill(rb.begin(), rb.end(), 0u);
    std::fill(ga.begin(), ga.end(), 0u);
    for (int sy = 0; sy < factor; ++sy) {
      const auto* row = reinterpret_cast<const uint32_t*>(big.pixels + static_cast<long>(y * factor + sy) * big.pitch);
      for (int x = 0; x < w; ++x) {
        const uint32_t* px = row + static_cast<long>(x) * factor;
        uint32_t a = 0, b = 0;
        for (int sx = 0; sx < factor; ++sx) {
          a += px[sx] & 0x00FF00FFu;
          b += (px[sx] >> 8) & 0x00FF00FFu;
        }
        rb[static_cast<size_t>(x)] += a;
        ga[static_cast<size_t>(x)] += b;
      }
    }
    Uint8* dst = static_cast<Uint8*>(out->pixels) + static_cast<long>(y) * out->pitch;
    for (int x = 0; x < w; ++x) {
      Uint8* p = dst + x * 4;
      const uint32_t sum[4] = {rb[static_cast<size_t>(x)] & 0xFFFF, ga[static_cast<size_t>(x)] & 0xFFFF,
                               rb[static_cast<size_t>(x)] >> 16, ga[static_cast<size_t>(x)] >> 16};
      if (sum[3] == 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      // Straight colour = mean premultiplied colour / mean alpha.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::min<uint32_t>(255, (sum[c] * 255 + sum[3] / 2) / sum[3]));
      p[3] = static_cast<Uint8>((sum[3] + n / 2) / n);
    }
  }
  SDL_UnlockSurface(out);
  return out;
}

SDL_Surface* DownsamplePremultiplied(SDL_Surface* big, int factor) {
  SDL_LockSurface(big);
  SDL_Surface* out = DownsamplePremultiplied(PixelTarget::Of(big), factor);
  SDL_UnlockSurface(big);
  return out;
}

SDL_Surface* RasterizeTriangles(std::span<const ColorVertex> triangles, int w, int h, int samples, bool shareRows) {
  samples = std::max(samples, 1);
  // Blending onto clear samples leaves premultiplied colour behind, which the downsample undoes.
  // A plain buffer: SDL clears a new surface word by word, which cost as much as the drawing.
  const int bw = w * samples, bh = h * samples;
  std::vector<uint32_t> big(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0u);
  const PixelTarget target{reinterpret_cast<uint8_t*>(big.data()), bw, bh, bw * 4};
  std::vector<SDL_Vertex> verts;
  verts.reserve(triangles.size());
  const float k = static_cast<float>(samples);
  for (const ColorVertex& v : triangles)
    verts.push_back({{v.pos.x * k, v.pos.y * k},
                     {ChannelByte(v.color.r), ChannelByte(v.color.g), ChannelByte(v.color.b), ChannelByte(v.color.a)},
                     {0, 0}});
  // Our rasteriser, not SDL's software triangles: many times faster, so every atlas can be
  // made at start-up.
  SurfaceRasterizer ras(shareRows);
  ras.SetTarget(target);
  if (!verts.empty()) ras.Triangles(verts.data(), static_cast<int>(verts.size()), nullptr, false);
  ras.Flush();
  if (samples > 1) return DownsamplePremultiplied(target, samples);
  // One sample: still premultiplied; make it straight.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  SDL_LockSurface(out);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = target.pixels + static_cast<long>(y) * target.pitch;
    Uint8* p = static_cast<Uint8*>(out->pixels) + static_cast<long>(y) * out->pitch;
    for (int x = 0; x < w; ++x, p += 4, src += 4) {
      for (int c = 0; c < 4; ++c) p[c] = src[c];
      if (p[3] > 0 && p[3] < 255)
        for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::min(255, p[c] * 255 / p[3]));
    }
  }
  SDL_UnlockSurface(out);
  return out;
}

SDL_Surface* RasterizeSprite(const Sprite& s, bool shareRows) {
  const int w = s.PixelWidth(), h = s.PixelHeight();
  int samples = kSamples;
  while (samples > 1 && static_cast<long>(w) * h * samples * samples * 4 > kMaxSampleBytes) --samples;
  const float ppu = s.pixelsPerUnit;
  const Vec2 lo = s.RectMin(), hi = s.RectMax();
  std::vector<ColorVertex> tris;
  for (const ArtShape& shape : s.shapes) TessellateShape(shape, 1.0f / (ppu * static_cast<float>(samples)), tris);
  for (ColorVertex& v : tris) v.pos = {(v.pos.x - lo.x) * ppu, (hi.y - v.pos.y) * ppu};
  return RasterizeTriangles(tris, w, h, samples, shareRows);
}

}  // namespace tc
