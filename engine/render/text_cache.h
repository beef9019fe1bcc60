#pragma once
// Text through SDL2_ttf: fonts by size, and textures of drawn lines cached per renderer.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/math.h"
#include "engine/render/surface_rasterizer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tc {

/// Textures of text lines for one renderer, white so a draw can tint them. Lines not drawn for
/// a while are freed.
class TextCache {
 public:
  /// Lines become textures of `renderer`, or with none premultiplied images for direct drawing.
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Line {
    SDL_Texture* texture = nullptr;
    const PixelImage* image = nullptr;
    int w = 0, h = 0;  // pixels of the texture
  };
  /// One line at `sizePx`; with `outlinePx` above 0, the glyphs' outline ring of that width.
  Line Get(std::string_view text, int sizePx, bool bold, int outlinePx);
  void EndFrame();

  /// True when a TrueType font could be opened; otherwise text uses the built-in pixel font.
  static bool HasFont();
  /// Draws every text with the built-in pixel font even when the TrueType font is there (how
  /// a machine without the font looks; tests).
  static void UseBuiltInFont(bool on);
  /// Width and height in pixels of one line at `sizePx`.
  static Vec2 MeasureLine(std::string_view text, int sizePx, bool bold);
  /// Height of a line at `sizePx`.
  static float LineHeight(int sizePx, bool bold);

 private:
  struct Entry {
    Line line;
    std::unique_ptr<PixelImage> image;
    long lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, bool, int>;
  SDL_Renderer* renderer_;
  std::map<Key, Entry> lines_;
  long frame_ = 0;
};

}  // namespace tc
