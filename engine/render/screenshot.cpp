/*
 * Draws a world into a new surface and writes surfaces out as PNG files. SaveScreenshot chains the
 * two: RenderToSurface draws through RenderSystem::DrawFrame, at up to four times the width and
 * height, and shrinks the result; WritePng then saves it with SDL_image or, without that library,
 * with the small encoder here. A surface returned by RenderToSurface belongs to the caller, and
 * null or false reports a failure.
 */
#include "engine/render/screenshot.h"

#include <SDL.h>
#if TC_HAVE_SDL_IMAGE
#include <SDL_image.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/world.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_raster.h"

namespace tc {
namespace {

#if !TC_HAVE_SDL_IMAGE
// Without SDL2_image: an uncompressed PNG (stored deflate blocks), which every viewer reads.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Inverting on entry and exit lets a result be passed back in as crc to go on with more data.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Most significant byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Be32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so it starts here.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Be32(out, Crc32(out.data() + start, out.size() - start));
}

bool WriteStoredPng(SDL_Surface* s, const std::string& path) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(s->w * 4 + 1) * s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    raw.push_back(0);  // no filter
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<long>(y) * s->pitch;
    // Copies the pixels alone; pitch may include padding, which must not reach the file.
    raw.insert(raw.end(), row, row + s->w * 4);
  }
  SDL_UnlockSurface(s);
  std::vector<uint8_t> z{0x78, 0x01};
  // Adler-32 of the unpacked bytes, which closes the zlib stream.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length has 16 bits, so longer data is split: a 100 x 200 picture has 200 *
  // 401 = 80200 bytes and makes blocks of 65535 and 14665, the second flagged as last. Each length
  // is followed by its complement.
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n & 0xFF));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n & 0xFF));
    z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
    if (last) break;
  }
  Be32(z, (b << 16) | a);
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, static_cast<uint32_t>(s->w));
  Be32(ihdr, static_cast<uint32_t>(s->h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing comes first so that the file is closed even after a short write; a failed close counts
  // as a failure too.
  return std::fclose(f) == 0 && ok;
}
#endif

}  // namespace

SDL_Surface* RenderToSurface(World& world, int width, int height, int supersample, RasterPath path) {
  supersample = std::clamp(supersample, 1, 4);
  if (width <= 0 || height <= 0) {
    Log::Error("screenshot size {}x{} is not a picture", width, height);
    return nullptr;
  }
  SDL_Surface* big =
      SDL_CreateRGBSurfaceWithFormat(0, width * supersample, height * supersample, 32, SDL_PIXELFORMAT_RGBA32);
  if (!big) {
    Log::Error("cannot make a {}x{} surface: {}", width, height, SDL_GetError());
    return nullptr;
  }
  const ProjectSettings& ps = ProjectSettings::Current();
  // Logical sizes that are not positive fall back to the picture's own.
  const int lw = ps.logicalWidth > 0 ? ps.logicalWidth : width, lh = ps.logicalHeight > 0 ? ps.logicalHeight : height;
  if (path == RasterPath::Direct) {
    RenderResources res(big);
    world.System<RenderSystem>().DrawFrame(res, lw, lh);
  } else {
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(big);
    if (!r) {
      Log::Error("cannot make a software renderer: {}", SDL_GetError());
      SDL_FreeSurface(big);
      return nullptr;
    }
    SDL_RenderSetLogicalSize(r, lw, lh);
    {
      // The inner scope ends the resources' life while their renderer still exists.
      RenderResources res(r);
      world.System<RenderSystem>().DrawFrame(res, lw, lh);
      SDL_RenderFlush(r);
    }
    SDL_DestroyRenderer(r);
  }
  if (supersample == 1) return big;
  // The small picture is a separate surface, so the large one is freed here.
  SDL_Surface* out = DownsamplePremultiplied(big, supersample);
  SDL_FreeSurface(big);
  return out;
}

bool WritePng(SDL_Surface* surface, const std::string& path) {
#if TC_HAVE_SDL_IMAGE
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Error("cannot write {}: {}", path, IMG_GetError());
    return false;
  }
  return true;
#else
  if (!WriteStoredPng(surface, path)) {
    Log::Error("cannot write {}", path);
    return false;
  }
  return true;
#endif
}

bool SaveScreenshot(World& world, const std::string& pngPath, int width, int height) {
  SDL_Surface* s = RenderToSurface(world, width, height, 2);
  if (!s) return false;
  bool ok = WritePng(s, pngPath);
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace tc
