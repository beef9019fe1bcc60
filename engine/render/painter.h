#pragma once
// The drawing interface: what renderers, interface widgets and game effects draw with.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/serialize.h"
#include "engine/render/tessellate.h"

#include "engine/render/surface_rasterizer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace tc {

class Sprite;
class TextCache;

/// Horizontal placement of text against its anchor point.
enum class TextAlign { Left, Center, Right };
TC_ENUM(TextAlign, Left, Center, Right)
/// Vertical placement of text against its anchor point.
enum class TextVAlign { Top, Middle, Bottom };
TC_ENUM(TextVAlign, Top, Middle, Bottom)

/// How drawn text looks. Sizes are logical screen pixels.
struct TextStyle {
  float size = 24;
  bool bold = false;
  Color color = Color::White();
  float outlineWidth = 0;
  Color outlineColor{0.08f, 0.07f, 0.1f, 1};
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

/// A corner of a textured triangle; `uv` spans the sprite's rectangle, (0, 0) at bottom-left.
struct TexVertex {
  Vec2 pos;
  Color color;
  Vec2 uv;
};

/// Textures and scratch targets of one drawing target. Either an SDL renderer (free this before
/// the renderer) or, for software targets, a surface drawn into directly: SDL's software path
/// blends pixel by pixel through generic code, ours several times faster.
class RenderResources {
 public:
  explicit RenderResources(SDL_Renderer* renderer);
  /// Draws straight into `target` (RGBA32) without an SDL renderer.
  explicit RenderResources(SDL_Surface* target);
  ~RenderResources();
  RenderResources(const RenderResources&) = delete;
  RenderResources& operator=(const RenderResources&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  /// True when drawing goes straight into a surface.
  bool direct() const { return directTarget_ != nullptr; }
  SDL_Surface* directTarget() const { return directTarget_; }
  /// Draws into `target` (RGBA32) from now on, keeping every image made so far (a resized
  /// window's new frame). Only for resources made for direct drawing.
  void SetDirectTarget(SDL_Surface* target);
  SurfaceRasterizer& rasterizer() { return rasterizer_; }
  /// The sprite's texture, made from its rasterised pixels on first use; null if that fails.
  SDL_Texture* TextureOf(const Sprite& sprite);
  /// The sprite's premultiplied pixels for direct drawing; null if they cannot be made.
  const PixelImage* PixelsOf(const Sprite& sprite);
  /// A clear-able image the size of the direct target, one per `slot` (masks use two).
  PixelImage& ScratchImage(int slot);
  /// Makes the textures of those `sprites` whose pixels are made (nothing is rasterised or
  /// waited for here), so the frames that first show them do not stall; stops once
  /// `budgetSeconds` are spent. Returns how many are left for a later call.
  size_t Prewarm(std::span<Sprite* const> sprites, double budgetSeconds = 1e9);
  /// A render-target texture of at least w x h pixels, one per `slot` (masks use two).
  SDL_Texture* Scratch(int slot, int w, int h);
  /// A streaming texture of exactly w x h pixels, reused while the size holds.
  SDL_Texture* Streaming(int w, int h);
  TextCache& text() { return *text_; }
  /// Drops text textures that were not used for a while.
  void EndFrame();
  size_t TextureCount() const { return textures_.size(); }

 private:
  bool HasImageOf(const Sprite& sprite) const;
  bool HasTextureOf(const Sprite& sprite) const;

  struct Entry {
    SDL_Texture* texture = nullptr;
    int version = -1;
  };
  struct ImageEntry {
    PixelImage image;
    int version = -1;
  };
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* directTarget_ = nullptr;
  SurfaceRasterizer rasterizer_;
  std::map<const Sprite*, Entry> textures_;
  std::map<const Sprite*, ImageEntry> images_;
  PixelImage scratchImages_[2];
  SDL_Texture* scratch_[2] = {nullptr, nullptr};
  int scratchW_[2] = {0, 0}, scratchH_[2] = {0, 0};
  SDL_Texture* streaming_ = nullptr;
  int streamingW_ = 0, streamingH_ = 0;
  std::unique_ptr<TextCache> text_;
};

/// Draws onto one target in logical pixels (y down). A transform maps the caller's coordinates
/// (world units, canvas pixels) to logical pixels; every primitive goes through it. A direct
/// target larger than the logical size is drawn scaled up and letterboxed, as SDL would.
class Painter {
 public:
  Painter(RenderResources& resources, int width, int height);
  /// Logical pixels to the direct target's pixels (identity for SDL renderers).
  const Affine2& pixelTransform() const { return pixels_; }

  SDL_Renderer* renderer() const;
  RenderResources& resources() { return res_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void SetTransform(const Affine2& toScreen) { transform_ = toScreen; }
  const Affine2& transform() const { return transform_; }
  Vec2 ToScreen(Vec2 p) const { return transform_.Apply(p); }
  /// World units to logical pixels for an orthographic camera at `center` showing `halfHeight`
  /// world units above and below it.
  static Affine2 WorldToScreen(Vec2 center, float rotationDeg, float halfHeight, int width, int height);
  /// Canvas pixels (origin bottom-left, y up) to logical pixels.
  static Affine2 CanvasToScreen(int width, int height);

  /// The sprite with its pivot at the origin of `model` (sprite units to caller coordinates).
  void DrawSprite(const Sprite& sprite, const Affine2& model, Color tint);
  /// Part of the sprite (uvMin..uvMax over its rectangle) on a quad given bottom-left,
  /// bottom-right, top-right, top-left in caller coordinates.
  void DrawSpriteQuad(const Sprite& sprite, const Vec2 corners[4], Color tint, Vec2 uvMin = {0, 0},
                      Vec2 uvMax = {1, 1});
  /// Textured triangles (three vertices each); a null sprite draws plain colour.
  void DrawTriangles(std::span<const TexVertex> vertices, const Sprite* sprite);
  void FillTriangles(std::span<const ColorVertex> vertices);
  void FillPolygon(std::span<const Vec2> points, Color color);
  void FillRect(Vec2 min, Vec2 max, Color color);
  void FillCircle(Vec2 center, float radius, Color color);
  /// A strip through `points` with a width and colour per point (mitred joins), in caller units.
  void StrokePath(std::span<const Vec2> points, std::span<const float> widths, std::span<const Color> colors,
                  bool closed = false);
  void StrokeLine(Vec2 a, Vec2 b, float width, Color color);
  /// Text anchored at `anchor` (caller coordinates); glyphs stay upright at the style's pixel size.
  void DrawText(std::string_view text, Vec2 anchor, const TextStyle& style);
  /// Size of the text in logical pixels.
  Vec2 MeasureText(std::string_view text, const TextStyle& style);

  /// Additive blending (glows, sparks) for what is drawn until it is switched off again.
  void SetAdditive(bool on) { additive_ = on; }

  long calls = 0;
  long triangles = 0;

 private:
  void Submit(std::vector<SDL_Vertex>& verts, SDL_Texture* texture, const PixelImage* image);
  float OutputScale() const;
  void DrawPixelText(std::string_view line, Vec2 topLeft, float size, Color color);

  RenderResources& res_;
  int width_, height_;
  Affine2 transform_;
  Affine2 pixels_;
  bool additive_ = false;
  std::vector<SDL_Vertex> scratch_;
};

/// Colour with every channel limited to 0..1.
Color ClampColor(Color c);

}  // namespace tc
