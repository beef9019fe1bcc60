#pragma once
// Rasterising vector art: shapes painted by our surface rasteriser at several samples per
// pixel, then averaged down for smooth edges.
#include <span>

struct SDL_Surface;

namespace tc {

class Sprite;
struct ColorVertex;
struct Vec2;

/// A new RGBA32 surface (straight alpha) holding the sprite's shapes; null when SDL fails.
SDL_Surface* RasterizeSprite(const Sprite& sprite);
/// Paints coloured triangles given in pixel coordinates (y down) into a new w x h RGBA32
/// surface with `samples` x `samples` supersampling; null when SDL fails.
SDL_Surface* RasterizeTriangles(std::span<const ColorVertex> triangles, int w, int h, int samples);
/// Averages a premultiplied surface down by `factor` into a straight-alpha surface of its own.
SDL_Surface* DownsamplePremultiplied(SDL_Surface* big, int factor);

}  // namespace tc
