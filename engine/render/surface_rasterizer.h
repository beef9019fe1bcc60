#pragma once
// Drawing straight into pixels for software targets: SDL's software triangle path blends each
// pixel through generic format code and is several times slower than this.
#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Vertex;

namespace tc {

/// An RGBA image in memory (bytes r, g, b, a), colour premultiplied by alpha. Textures carry a
/// clear border of `pad` texels so filtering never needs bounds checks.
struct PixelImage {
  int w = 0, h = 0;  // texels inside the border
  int pad = 0;
  std::vector<uint32_t> pixels;  // (w + 2 pad) x (h + 2 pad)
  int stride() const { return w + 2 * pad; }
  /// A premultiplied copy of an RGBA32 surface with straight alpha, with a one-texel clear border.
  static PixelImage FromSurface(SDL_Surface* straight);
};

/// Where a rasteriser draws: RGBA bytes, `pitch` bytes per row. The screen target is opaque
/// (so premultiplied and straight colour agree); offscreen targets start clear and hold
/// premultiplied colour.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;
  static PixelTarget Of(SDL_Surface* s);
  static PixelTarget Of(PixelImage& img);
};

/// Fills triangles with per-vertex colour and an optional texture (bilinear, premultiplied),
/// blending over the target; pixel centres on an edge shared by two triangles belong to one.
/// Draws are queued and carried out by Flush, split over worker threads by interleaved strips
/// of rows: each pixel still sees every draw in order, so the picture is the same for any
/// number of workers. Only the thread that queues may call it.
class SurfaceRasterizer {
 public:
  /// With `shareRows` false, Flush draws on the calling thread alone (for threads other than
  /// the main one: the worker threads are one shared pool).
  explicit SurfaceRasterizer(bool shareRows = true);
  /// Drops what is queued (its target may be gone); draw it with Flush first.
  ~SurfaceRasterizer();
  /// Draws what is queued, then targets `t`.
  void SetTarget(const PixelTarget& t);
  const PixelTarget& target() const { return target_; }
  /// Fills the whole target with one premultiplied colour (0..255 each).
  void Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  /// Queues `count` vertices as triangles; positions are target pixels, colours 0..255 straight.
  /// `texture` must live until the next Flush.
  void Triangles(const SDL_Vertex* v, int count, const PixelImage* texture, bool additive);
  /// Draws everything queued into the target.
  void Flush();

  /// Worker threads for all rasterisers (1: everything on the calling thread); the default is
  /// up to four, leaving a core for the game.
  static void SetWorkerCount(int workers);
  static int WorkerCount();
  /// Off: every texel is sampled and tinted on its own, as the fast paths (rows along the
  /// texture, repeated texels) must match exactly. For checking them; on by default.
  static void SetFastPaths(bool on);
  static bool FastPaths();

 private:
  struct Command {
    uint32_t first = 0, count = 0;
    const PixelImage* texture = nullptr;
    bool additive = false;
    bool clear = false;
    uint32_t clearColor = 0;
  };
  /// Carries out every queued command on the rows of strips `strip`, `strip + strips`...
  void Run(int strip, int strips) const;
  void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const PixelImage* tex, bool additive,
                int strip, int strips) const;

  bool shareRows_;
  PixelTarget target_;
  std::vector<SDL_Vertex> verts_;
  std::vector<Command> commands_;
};

}  // namespace tc
