#pragma once
// Text through SDL2_ttf: fonts by size, and textures of drawn runs of text cached per renderer.
#include <compare>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/surface_rasterizer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tc {

/// Textures of text for one renderer, white so a draw can tint them. A line is drawn as runs:
/// every digit on its own and the text between digits as one run, each cached, so a number that
/// changes every frame reuses the digits' images instead of making a line a frame. What a frame
/// asked for stays until that frame's EndFrame; runs not drawn for a while are freed then.
class TextCache {
 public:
  /// Runs unused for this many frames are freed; at most this many are kept between frames.
  static constexpr long kIdleFrames = 120;
  static constexpr size_t kMaxRuns = 512;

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
  /// One run of a line and where it starts, in pixels right of the line's start.
  struct Run {
    Line line;
    int x = 0;
  };
  /// One line at `sizePx` as its runs; with `outlinePx` above 0, the glyphs' outline ring of
  /// that width (each run then starts `outlinePx` further left and up). The textures and images
  /// stay valid until EndFrame; the span until the next call.
  std::span<const Run> Runs(std::string_view text, int sizePx, bool bold, int outlinePx);
  /// One run's texture or image, made on first use (valid until EndFrame).
  Line Get(std::string_view text, int sizePx, bool bold, int outlinePx);
  /// Call once the frame's draws are carried out: only then may what the frame used be freed.
  /// Frees runs unused for a while, and the least recently used beyond the cache's size.
  void EndFrame();
  /// Runs held now.
  size_t Size() const { return lines_.size(); }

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
  struct KeyView {
    std::string_view text;
    int size;
    bool bold;
    int outline;
    auto operator<=>(const KeyView&) const = default;
  };
  struct Key {
    std::string text;
    int size;
    bool bold;
    int outline;
    KeyView View() const { return {text, size, bold, outline}; }
  };
  struct KeyLess {
    using is_transparent = void;
    static KeyView V(const Key& k) { return k.View(); }
    static KeyView V(const KeyView& k) { return k; }
    bool operator()(const auto& a, const auto& b) const { return V(a) < V(b); }
  };
  SDL_Renderer* renderer_;
  using Entries = std::map<Key, Entry, KeyLess>;
  Entries::iterator Free(Entries::iterator it);

  Entries lines_;
  std::vector<Run> runs_;
  long frame_ = 0;
};

}  // namespace tc
