#pragma once
// Offscreen pictures of a world: a software renderer on a surface, no window or display needed.
#include <string>

struct SDL_Surface;

namespace tc {

class World;

/// How an offscreen frame is drawn: straight into the surface (the software path the game uses
/// without a GPU), or through an SDL software renderer (the path GPU renderers share).
enum class RasterPath { Direct, SdlRenderer };

/// Draws the world's current frame into a new width x height RGBA32 surface (caller frees it with
/// SDL_FreeSurface); `supersample` draws that many times larger and averages down for smooth
/// edges. Null on failure, logged.
SDL_Surface* RenderToSurface(World& world, int width, int height, int supersample = 1,
                             RasterPath path = RasterPath::Direct);
/// Renders the world offscreen (two samples per pixel side) and writes a PNG; false on failure, logged.
bool SaveScreenshot(World& world, const std::string& pngPath, int width, int height);
/// Writes an RGBA32 surface as a PNG file.
bool WritePng(SDL_Surface* surface, const std::string& path);

}  // namespace tc
