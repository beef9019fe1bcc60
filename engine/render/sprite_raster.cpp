#include "engine/render/sprite_raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/surface_rasterizer.h"
#include "engine/render/tessellate.h"

namespace tc {
namespace {

// Samples per pixel side, and the most memory one supersampled sprite may take.
constexpr int kSamples = 4;
constexpr long kMaxSampleBytes = 64L * 1024 * 1024;


}  // namespace

SDL_Surface* DownsamplePremultiplied(SDL_Surface* big, int factor) {
  const int w = big->w / factor, h = big->h / factor;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  SDL_LockSurface(big);
  SDL_LockSurface(out);
  const int n = factor * factor;
  for (int y = 0; y < h; ++y) {
    Uint8* dst = static_cast<Uint8*>(out->pixels) + static_cast<long>(y) * out->pitch;
    for (int x = 0; x < w; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < factor; ++sy) {
        const Uint8* src = static_cast<const Uint8*>(big->pixels) + static_cast<long>(y * factor + sy) * big->pitch +
                           static_cast<long>(x * factor) * 4;
        for (int sx = 0; sx < factor; ++sx, src += 4)
          for (int c = 0; c < 4; ++c) sum[c] += src[c];
      }
      Uint8* p = dst + x * 4;
      if (sum[3] == 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      // Straight colour = mean premultiplied colour / mean alpha.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::min(255, (sum[c] * 255 + sum[3] / 2) / sum[3]));
      p[3] = static_cast<Uint8>((sum[3] + n / 2) / n);
    }
  }
  SDL_UnlockSurface(out);
  SDL_UnlockSurface(big);
  return out;
}

SDL_Surface* RasterizeTriangles(std::span<const ColorVertex> triangles, int w, int h, int samples) {
  samples = std::max(samples, 1);
  // SDL clears a new surface; blending onto clear pixels leaves premultiplied colour behind,
  // which the downsample undoes.
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, w * samples, h * samples, 32, SDL_PIXELFORMAT_RGBA32);
  if (!big) return nullptr;
  std::vector<SDL_Vertex> verts;
  verts.reserve(triangles.size());
  const float k = static_cast<float>(samples);
  for (const ColorVertex& v : triangles)
    verts.push_back({{v.pos.x * k, v.pos.y * k},
                     {ChannelByte(v.color.r), ChannelByte(v.color.g), ChannelByte(v.color.b), ChannelByte(v.color.a)},
                     {0, 0}});
  // Our rasteriser, not SDL's software triangles: many times faster, so every atlas can be
  // made at start-up.
  SurfaceRasterizer ras;
  ras.SetTarget(PixelTarget::Of(big));
  if (!verts.empty()) ras.Triangles(verts.data(), static_cast<int>(verts.size()), nullptr, false);
  ras.Flush();
  SDL_Surface* out = samples == 1 ? nullptr : DownsamplePremultiplied(big, samples);
  if (samples == 1) {
    out = big;
    big = nullptr;
    // One sample: still premultiplied; make it straight.
    SDL_LockSurface(out);
    for (int y = 0; y < out->h; ++y) {
      Uint8* p = static_cast<Uint8*>(out->pixels) + static_cast<long>(y) * out->pitch;
      for (int x = 0; x < out->w; ++x, p += 4)
        if (p[3] > 0 && p[3] < 255)
          for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::min(255, p[c] * 255 / p[3]));
    }
    SDL_UnlockSurface(out);
  }
  if (big) SDL_FreeSurface(big);
  return out;
}

SDL_Surface* RasterizeSprite(const Sprite& s) {
  const int w = s.PixelWidth(), h = s.PixelHeight();
  int samples = kSamples;
  while (samples > 1 && static_cast<long>(w) * h * samples * samples * 4 > kMaxSampleBytes) --samples;
  const float ppu = s.pixelsPerUnit;
  const Vec2 lo = s.RectMin(), hi = s.RectMax();
  std::vector<ColorVertex> tris;
  for (const ArtShape& shape : s.shapes) TessellateShape(shape, 1.0f / (ppu * static_cast<float>(samples)), tris);
  for (ColorVertex& v : tris) v.pos = {(v.pos.x - lo.x) * ppu, (hi.y - v.pos.y) * ppu};
  SDL_Surface* out = RasterizeTriangles(tris, w, h, samples);
  if (!out) Log::ErrorOnce("raster:" + s.assetName, "cannot rasterise sprite '" + s.assetName + "': " + SDL_GetError());
  return out;
}

}  // namespace tc
