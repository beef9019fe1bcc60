#include "engine/render/sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_raster.h"
#include "engine/render/tessellate.h"

namespace tc {

namespace {
// Every change of any sprite's pixels gets a new number, so textures made from older pixels
// (or from a freed sprite at the same address) are never mistaken for current ones.
int gNextVersion = 1;
// Largest side of a sprite texture in pixels; bigger art is drawn at a lower density.
constexpr float kMaxTexturePixels = 4096;
}  // namespace

Sprite::Sprite() = default;
Sprite::~Sprite() { DropSurface(); }

int Sprite::PixelWidth() const { return std::max(1, static_cast<int>(std::ceil(size.x * pixelsPerUnit - 1e-3f))); }
int Sprite::PixelHeight() const { return std::max(1, static_cast<int>(std::ceil(size.y * pixelsPerUnit - 1e-3f))); }

SDL_Surface* Sprite::Surface() const {
  if (surface_ || surfaceFailed_) return surface_;
  surface_ = RasterizeSprite(*this);
  surfaceFailed_ = surface_ == nullptr;
  return surface_;
}

void Sprite::DropSurface() {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  surfaceFailed_ = false;
  version = gNextVersion++;
}

void BuildSprite(Sprite& sprite, const SpriteArt& art, const ArtAtlas& atlas, LoadContext& ctx) {
  sprite.pixelsPerUnit = art.pixelsPerUnit > 0 ? art.pixelsPerUnit : atlas.pixelsPerUnit;
  if (sprite.pixelsPerUnit <= 0) sprite.pixelsPerUnit = 128;
  sprite.shapes.clear();
  {
    LoadContext::Scope scope(ctx, "shapes");
    for (size_t i = 0; i < art.shapes.size(); ++i) {
      LoadContext::Scope item(ctx, i);
      ArtShape s = art.shapes[i];
      if (s.outline.r < 0) s.outline = atlas.outline;
      if (s.outlineWidth < 0) s.outlineWidth = atlas.outlineWidth;
      bool ok = true;
      auto fail = [&](const char* why) {
        ok = false;
        ctx.Error(why);
      };
      switch (s.type) {
        case ShapeType::Polygon:
          if (s.points.size() < 3) fail("a Polygon needs at least three points");
          break;
        case ShapeType::Stroke:
          if (s.points.empty()) fail("a Stroke needs at least one point");
          if (s.width <= 0) fail("a Stroke needs a width above 0");
          break;
        case ShapeType::Circle:
          if (s.radius <= 0) fail("a Circle needs a radius above 0");
          break;
        case ShapeType::Ellipse:
          if (s.radii.x <= 0 || s.radii.y <= 0) fail("an Ellipse needs radii above 0");
          break;
        case ShapeType::Rect:
          if (s.size.x <= 0 || s.size.y <= 0) fail("a Rect needs a size above 0");
          break;
      }
      if (ok) sprite.shapes.push_back(std::move(s));
    }
  }

  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  if (art.boundsMin != art.boundsMax) {
    lo = {std::min(art.boundsMin.x, art.boundsMax.x), std::min(art.boundsMin.y, art.boundsMax.y)};
    hi = {std::max(art.boundsMin.x, art.boundsMax.x), std::max(art.boundsMin.y, art.boundsMax.y)};
  } else {
    for (const ArtShape& s : sprite.shapes) {
      float pad = std::max(s.outlineWidth, 0.0f) + (s.type == ShapeType::Stroke ? s.width * 0.5f : 0.0f);
      for (Vec2 p : ShapeBoundary(s, 32)) {
        lo = {std::min(lo.x, p.x - pad), std::min(lo.y, p.y - pad)};
        hi = {std::max(hi.x, p.x + pad), std::max(hi.y, p.y + pad)};
      }
    }
    if (lo.x > hi.x) lo = {-0.5f, -0.5f}, hi = {0.5f, 0.5f};
    // One texel of margin keeps the smoothed edge inside the texture.
    float margin = 1.0f / sprite.pixelsPerUnit;
    lo -= Vec2{margin, margin};
    hi += Vec2{margin, margin};
  }
  sprite.size = {std::max(hi.x - lo.x, 1e-4f), std::max(hi.y - lo.y, 1e-4f)};
  sprite.pivot = {-lo.x / sprite.size.x, -lo.y / sprite.size.y};
  float longest = std::max(sprite.size.x, sprite.size.y) * sprite.pixelsPerUnit;
  if (longest > kMaxTexturePixels) sprite.pixelsPerUnit *= kMaxTexturePixels / longest;
  sprite.DropSurface();
}

}  // namespace tc
