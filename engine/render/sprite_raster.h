#pragma once
// Rasterising vector art: shapes painted by our surface rasteriser at several samples per
// pixel, then averaged down for smooth edges.
#include <span>

struct SDL_Surface;

namespace tc {

class Sprite;
struct ColorVertex;
struct PixelTarget;
struct Vec2;

/// A new RGBA32 surface (straight alpha) holding the sprite's shapes; null when SDL fails.
/// `shareRows` spreads the rows over the rasteriser's worker threads (the main thread); without
/// it everything runs on the calling thread (an art worker). Logs nothing, so any thread may call it.
SDL_Surface* RasterizeSprite(const Sprite& sprite, bool shareRows);
/// Paints coloured triangles given in pixel coordinates (y down) into a new w x h RGBA32
/// surface with `samples` x `samples` supersampling; null when SDL fails.
SDL_Surface* RasterizeTriangles(std::span<const ColorVertex> triangles, int w, int h, int samples,
                                bool shareRows = true);
/// Averages a premultiplied surface down by `factor` (1 to 16) into a straight-alpha surface of its own.
SDL_Surface* DownsamplePremultiplied(SDL_Surface* big, int factor);
/// The same from premultiplied RGBA32 rows in memory.
SDL_Surface* DownsamplePremultiplied(const PixelTarget& big, int factor);

}  // namespace tc
