#pragma once
// Sprites: named pieces of our own vector art ("atlas/name"), rasterised into textures on demand.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/serialize.h"

struct SDL_Surface;

namespace tc {

struct SpritePixelsJob;

/// What one shape of a piece of art is.
enum class ShapeType { Polygon, Circle, Ellipse, Rect, Stroke };
TC_ENUM(ShapeType, Polygon, Circle, Ellipse, Rect, Stroke)

/// One flat shape of a sprite: coordinates in world units relative to the sprite's pivot, y up.
/// Shapes are painted in order, each with its dark outline first, so later shapes overlap earlier ones.
struct ArtShape {
  TC_RECORD(ArtShape)
  ShapeType type = ShapeType::Polygon;
  std::vector<Vec2> points;  // Polygon corners, or the Stroke's path
  Vec2 center;               // Circle, Ellipse, Rect
  float radius = 0.5f;       // Circle, world units
  Vec2 radii{0.5f, 0.5f};    // Ellipse, world units
  Vec2 size{1, 1};           // Rect, world units
  float corner = 0;          // Rect corner radius, world units
  float rotation = 0;        // Ellipse and Rect, degrees counter-clockwise
  float width = 0.1f;        // Stroke width, world units
  bool closed = false;       // Stroke joins its last point to its first
  Color fill = Color::White();
  Color outline{-1, -1, -1, -1};  // negative: the atlas's outline colour
  float outlineWidth = -1;        // world units; negative: the atlas's width, 0: none

  template <class D>
  static void Describe(D& d) {
    d.Field("type", &ArtShape::type);
    d.Field("points", &ArtShape::points);
    d.Field("center", &ArtShape::center);
    d.Field("radius", &ArtShape::radius);
    d.Field("radii", &ArtShape::radii);
    d.Field("size", &ArtShape::size);
    d.Field("corner", &ArtShape::corner);
    d.Field("rotation", &ArtShape::rotation);
    d.Field("width", &ArtShape::width);
    d.Field("closed", &ArtShape::closed);
    d.Field("fill", &ArtShape::fill);
    d.Field("outline", &ArtShape::outline);
    d.Field("outlineWidth", &ArtShape::outlineWidth);
  }
};

/// The art of one sprite as an atlas file gives it.
struct SpriteArt {
  TC_RECORD(SpriteArt)
  std::vector<ArtShape> shapes;
  /// Optional fixed rectangle around the pivot (world units); left equal, it is fitted to the shapes.
  Vec2 boundsMin;
  Vec2 boundsMax;
  float pixelsPerUnit = 0;  // texture pixels per world unit; 0: the atlas's

  template <class D>
  static void Describe(D& d) {
    d.Field("shapes", &SpriteArt::shapes);
    d.Field("boundsMin", &SpriteArt::boundsMin);
    d.Field("boundsMax", &SpriteArt::boundsMax);
    d.Field("pixelsPerUnit", &SpriteArt::pixelsPerUnit);
  }
};

/// One atlas file, content/art/<atlas>.json: shared defaults and the sprites by name.
struct ArtAtlas {
  TC_RECORD(ArtAtlas)
  float pixelsPerUnit = 128;  // texture pixels per world unit
  Color outline{0.11f, 0.10f, 0.14f, 1};
  float outlineWidth = 0.035f;  // world units
  std::map<std::string, SpriteArt> sprites;

  template <class D>
  static void Describe(D& d) {
    d.Field("pixelsPerUnit", &ArtAtlas::pixelsPerUnit);
    d.Field("outline", &ArtAtlas::outline);
    d.Field("outlineWidth", &ArtAtlas::outlineWidth);
    d.Field("sprites", &ArtAtlas::sprites);
  }
};

/// A sprite: a rectangle around a pivot and the shapes painted in it. Exists as data in headless
/// runs; its pixels are made on first use by a renderer (see Surface()).
class Sprite : public Asset {
 public:
  TC_RECORD(Sprite)
  static constexpr const char* kAssetKind = "sprite";

  Sprite();
  ~Sprite() override;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  std::string atlas;
  std::string name;
  /// Size of the rectangle in world units.
  Vec2 size{1, 1};
  /// Position of the pivot inside the rectangle, as a fraction of the size from the bottom-left.
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 128;
  /// Shapes with the atlas defaults filled in.
  std::vector<ArtShape> shapes;

  /// Bottom-left and top-right corners relative to the pivot, in world units.
  Vec2 RectMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
  Vec2 RectMax() const { return {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }
  int PixelWidth() const;
  int PixelHeight() const;

  /// The rasterised pixels (straight alpha, RGBA32), made once; null if SDL cannot make them.
  /// Made here on first use, unless PrepareSurface gave them to an art worker: then they come
  /// from it, made here if it has not begun, waited for if it has (never drawn half made).
  SDL_Surface* Surface() const;
  bool HasSurface() const { return surface_ != nullptr; }
  /// Has an art worker make the pixels in the background (a window's art after its first
  /// frame); nothing when they are made or on their way.
  void PrepareSurface() const;
  /// True when Surface() would neither rasterise nor wait.
  bool IsSurfaceReady() const;
  /// Bumped when the shapes change so renderers remake their textures.
  int version = 0;
  /// Frees the pixels (they are made again on next use), and forgets an art worker's job.
  void DropSurface();

  template <class D>
  static void Describe(D& d) {
    d.Field("atlas", &Sprite::atlas);
    d.Field("name", &Sprite::name);
    d.Field("size", &Sprite::size);
    d.Field("pivot", &Sprite::pivot);
    d.Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
  }

 private:
  /// Takes the pixels from the art worker's job (or makes them here if it has not begun).
  SDL_Surface* TakeFromJob() const;

  mutable SDL_Surface* surface_ = nullptr;
  mutable bool surfaceFailed_ = false;
  mutable std::shared_ptr<SpritePixelsJob> job_;
};

/// Fills a sprite's rectangle, pivot and shapes from its art and the atlas defaults.
/// Problems (a polygon with fewer than three corners...) go to `ctx` and the shape is dropped.
void BuildSprite(Sprite& sprite, const SpriteArt& art, const ArtAtlas& atlas, LoadContext& ctx);

}  // namespace tc
