/*
 * Turns sprites, shapes and text into coloured triangles and hands them either to an SDL renderer
 * or to a software rasterizer that writes into a surface. Drawing methods map the caller's points
 * through the current transform into logical pixels, gather them in a reused vertex list and end
 * in Submit, which picks the backend and empties the list. RenderResources keeps a texture or
 * pixel image per sprite, keyed by the sprite's address and remade when its version changes. The
 * painter holds only a reference to those resources, so they must outlive it.
 */
#include "engine/render/painter.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/render/pixel_font.h"
#include "engine/render/sprite.h"
#include "engine/render/text_cache.h"

namespace tc {
namespace {

SDL_Color ToSdl(Color c) { return {ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)}; }

// The determinant is the area factor, so its root is an average length scale: axes scaled by 4 and
// 9 give 6. The absolute value is needed because a y flip makes the determinant negative.
float TransformScale(const Affine2& t) { return std::sqrt(std::fabs(t.Determinant())); }

}  // namespace

Color ClampColor(Color c) { return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)}; }

// ---- RenderResources -------------------------------------------------------------------

RenderResources::RenderResources(SDL_Renderer* renderer)
    : renderer_(renderer), text_(std::make_unique<TextCache>(renderer)) {}

// The text cache gets a null renderer and renderer_ stays null. A non-null directTarget_ is what
// marks direct mode from here on.
RenderResources::RenderResources(SDL_Surface* target)
    : directTarget_(target), text_(std::make_unique<TextCache>(nullptr)) {
  rasterizer_.SetTarget(PixelTarget::Of(target));
}

// Refusing null, and refusing resources built for an SDL renderer, keeps the mode fixed for the
// object's life. A Painter works out its letterboxing in its constructor, so one made before this
// call keeps the old scale and offset.
void RenderResources::SetDirectTarget(SDL_Surface* target) {
  if (!directTarget_ || !target) return;
  directTarget_ = target;
  rasterizer_.SetTarget(PixelTarget::Of(target));
}

RenderResources::~RenderResources() {
  // SDL textures belong to their renderer, so the text cache and the textures below must go while
  // it still exists.
  text_.reset();
  for (auto& [s, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (SDL_Texture* t : scratch_)
    if (t) SDL_DestroyTexture(t);
  if (streaming_) SDL_DestroyTexture(streaming_);
}

SDL_Texture* RenderResources::TextureOf(const Sprite& sprite) {
  Entry& e = textures_[&sprite];
  // A failed creation leaves a null texture under the current version: this test then fails and
  // the next call tries again, while HasTextureOf already counts the sprite as made.
  if (e.texture && e.version == sprite.version) return e.texture;
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  e.version = sprite.version;
  SDL_Surface* s = sprite.Surface();
  if (!s) return nullptr;
  e.texture = SDL_CreateTextureFromSurface(renderer_, s);
  if (e.texture) {
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  }
  return e.texture;
}

// Unlike TextureOf, this remembers a failure: an empty image is stored with the version and yields
// null until the version changes. Map nodes do not move, so the pointer survives lookups of other
// sprites, but its pixels are replaced when this sprite is remade.
const PixelImage* RenderResources::PixelsOf(const Sprite& sprite) {
  ImageEntry& e = images_[&sprite];
  if (e.version != sprite.version) {
    e.image = PixelImage::FromSurface(sprite.Surface());
    e.version = sprite.version;
  }
  return e.image.w > 0 ? &e.image : nullptr;
}

// Pixels are zeroed only when the size changes. Otherwise the last user's content is still there,
// and the caller has to clear what it needs empty.
PixelImage& RenderResources::ScratchImage(int slot) {
  PixelImage& img = scratchImages_[std::clamp(slot, 0, 1)];
  if (directTarget_ && (img.w != directTarget_->w || img.h != directTarget_->h)) {
    img.w = directTarget_->w;
    img.h = directTarget_->h;
    img.pixels.assign(static_cast<size_t>(img.w) * img.h, 0);
  }
  return img;
}

// The time is checked before each sprite, so the last one made can overrun the budget. The loop
// then runs on only to count what is left; sprites whose surface is not ready are counted too,
// whatever the time.
size_t RenderResources::Prewarm(std::span<Sprite* const> sprites, double budgetSeconds) {
  const auto start = std::chrono::steady_clock::now();
  size_t left = 0;
  for (Sprite* s : sprites) {
    if (!s) continue;
    const bool made = direct() ? HasImageOf(*s) : HasTextureOf(*s);
    if (made) continue;
    if (!s->IsSurfaceReady() ||
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budgetSeconds) {
      ++left;
      continue;
    }
    if (direct()) PixelsOf(*s);
    else TextureOf(*s);
  }
  return left;
}

// Uses find rather than operator[], so that asking does not create an entry.
bool RenderResources::HasImageOf(const Sprite& sprite) const {
  auto it = images_.find(&sprite);
  return it != images_.end() && it->second.version == sprite.version;
}

bool RenderResources::HasTextureOf(const Sprite& sprite) const {
  auto it = textures_.find(&sprite);
  return it != textures_.end() && it->second.version == sprite.version;
}

SDL_Texture* RenderResources::Scratch(int slot, int w, int h) {
  slot = std::clamp(slot, 0, 1);
  // A larger texture is reused as it is, so the caller must keep to its own w x h part. Sizes are
  // not merged: 100x50 followed by 50x100 makes a new 50x100 texture, not a 100x100 one.
  if (scratch_[slot] && scratchW_[slot] >= w && scratchH_[slot] >= h) return scratch_[slot];
  if (scratch_[slot]) SDL_DestroyTexture(scratch_[slot]);
  scratch_[slot] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  scratchW_[slot] = w;
  scratchH_[slot] = h;
  if (scratch_[slot]) SDL_SetTextureBlendMode(scratch_[slot], SDL_BLENDMODE_BLEND);
  return scratch_[slot];
}

SDL_Texture* RenderResources::Streaming(int w, int h) {
  // The size must match exactly, so a change in either direction makes a new texture and drops the
  // old contents.
  if (streaming_ && streamingW_ == w && streamingH_ == h) return streaming_;
  if (streaming_) SDL_DestroyTexture(streaming_);
  streaming_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
  streamingW_ = w;
  streamingH_ = h;
  if (streaming_) SDL_SetTextureBlendMode(streaming_, SDL_BLENDMODE_BLEND);
  return streaming_;
}

void RenderResources::EndFrame() { text_->EndFrame(); }

// ---- Painter ---------------------------------------------------------------------------

Painter::Painter(RenderResources& resources, int width, int height)
    : res_(resources), width_(width), height_(height) {
  if (SDL_Surface* t = res_.directTarget()) {
    // Letterboxed like SDL's logical size: the largest scale that fits, centred.
    float k = std::min(static_cast<float>(t->w) / std::max(width, 1), static_cast<float>(t->h) / std::max(height, 1));
    // A 1280x720 picture on a 1920x1200 target gets k = min(1.5, 1.67) = 1.5, no side bars, and
    // (1200 - 1080) / 2 = 60 pixels above and below.
    pixels_ = {k, 0, 0, k, (static_cast<float>(t->w) - k * width) * 0.5f, (static_cast<float>(t->h) - k * height) * 0.5f};
  } else if (res_.renderer()) {
    SDL_SetRenderDrawBlendMode(res_.renderer(), SDL_BLENDMODE_BLEND);
  }
}

// Output pixels per logical pixel. The floor of 0.25 lets the text code divide by it.
float Painter::OutputScale() const {
  if (res_.direct()) return std::max(pixels_.a, 0.25f);
  float sx = 1, sy = 1;
  if (res_.renderer()) SDL_RenderGetScale(res_.renderer(), &sx, &sy);
  return std::max(sy, 0.25f);
}

SDL_Renderer* Painter::renderer() const { return res_.renderer(); }

// Read the product from right to left: the camera centre moves to the origin, the world turns
// against the camera's rotation, then it is scaled, flipped in y and moved to mid-screen. With
// halfHeight 5 and height 720 a unit is 72 pixels, so a point one unit above the centre lands at y
// = 360 - 72 = 288.
Affine2 Painter::WorldToScreen(Vec2 center, float rotationDeg, float halfHeight, int width, int height) {
  float ppu = static_cast<float>(height) / (2.0f * std::max(halfHeight, 1e-4f));
  Affine2 toPixels = Affine2::Compose({static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f}, 0,
                                      {ppu, -ppu});
  return toPixels * Affine2::Compose({0, 0}, -rotationDeg, {1, 1}) * Affine2::Compose(-center, 0, {1, 1});
}

Affine2 Painter::CanvasToScreen(int width, int height) {
  (void)width;
  return {1, 0, 0, -1, 0, static_cast<float>(height)};
}

// Expects logical pixels, three vertices per triangle. Direct mode moves the vertices to target
// pixels in place, so the list cannot be submitted twice; both paths clear it. With SDL the
// renderer applies its own scale.
void Painter::Submit(std::vector<SDL_Vertex>& verts, SDL_Texture* texture, const PixelImage* image) {
  if (verts.empty()) return;
  if (res_.direct()) {
    for (SDL_Vertex& v : verts) {
      Vec2 p = pixels_.Apply({v.position.x, v.position.y});
      v.position = {p.x, p.y};
    }
    res_.rasterizer().Triangles(verts.data(), static_cast<int>(verts.size()), image, additive_);
    ++calls;
    triangles += static_cast<long>(verts.size() / 3);
    verts.clear();
    return;
  }
  SDL_Renderer* r = res_.renderer();
  // SDL takes the blend mode from the texture, or from the renderer's draw state when there is
  // none, so the two cases change different state.
  if (additive_) {
    // Textures are shared between draws, so the blend mode is switched back at once.
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    else SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
  }
  SDL_RenderGeometry(r, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
  if (additive_) {
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }
  ++calls;
  triangles += static_cast<long>(verts.size() / 3);
  verts.clear();
}

// Only `model` is applied here; the painter's transform follows in DrawTriangles. The corners must
// run bottom-left, bottom-right, top-right, top-left to match the texture coordinates
// DrawSpriteQuad gives them.
void Painter::DrawSprite(const Sprite& sprite, const Affine2& model, Color tint) {
  Vec2 lo = sprite.RectMin(), hi = sprite.RectMax();
  const Vec2 corners[4] = {model.Apply(lo), model.Apply({hi.x, lo.y}), model.Apply(hi), model.Apply({lo.x, hi.y})};
  DrawSpriteQuad(sprite, corners, tint);
}

void Painter::DrawSpriteQuad(const Sprite& sprite, const Vec2 corners[4], Color tint, Vec2 uvMin, Vec2 uvMax) {
  const TexVertex v[6] = {
      {corners[0], tint, uvMin}, {corners[1], tint, {uvMax.x, uvMin.y}}, {corners[2], tint, uvMax},
      {corners[0], tint, uvMin}, {corners[2], tint, uvMax},              {corners[3], tint, {uvMin.x, uvMax.y}},
  };
  DrawTriangles(v, &sprite);
}

void Painter::DrawTriangles(std::span<const TexVertex> vertices, const Sprite* sprite) {
  SDL_Texture* tex = nullptr;
  const PixelImage* img = nullptr;
  if (sprite) {
    if (res_.direct()) img = res_.PixelsOf(*sprite);
    else tex = res_.TextureOf(*sprite);
    // A sprite whose pixels could not be made is skipped; going on with both pointers null would
    // draw it as a plain coloured shape.
    if (!tex && !img) return;
  }
  scratch_.clear();
  for (const TexVertex& v : vertices) {
    Vec2 p = transform_.Apply(v.pos);
    // Sprite v runs up from the bottom while image rows run down from the top, so v = 0.25 becomes
    // 0.75.
    scratch_.push_back({{p.x, p.y}, ToSdl(v.color), {v.uv.x, 1.0f - v.uv.y}});
  }
  Submit(scratch_, tex, img);
}

void Painter::FillTriangles(std::span<const ColorVertex> vertices) {
  scratch_.clear();
  for (const ColorVertex& v : vertices) {
    Vec2 p = transform_.Apply(v.pos);
    scratch_.push_back({{p.x, p.y}, ToSdl(v.color), {0, 0}});
  }
  Submit(scratch_, nullptr, nullptr);
}

void Painter::FillPolygon(std::span<const Vec2> points, Color color) {
  std::vector<ColorVertex> tris;
  TessellatePolygon(points, color, tris);
  FillTriangles(tris);
}

void Painter::FillRect(Vec2 min, Vec2 max, Color color) {
  const Vec2 pts[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  const ColorVertex v[6] = {{pts[0], color}, {pts[1], color}, {pts[2], color},
                            {pts[0], color}, {pts[2], color}, {pts[3], color}};
  FillTriangles(v);
}

void Painter::FillCircle(Vec2 center, float radius, Color color) {
  // The segment count follows the radius on screen, not in caller units: radius 0.5 at 72 pixels
  // per unit gives 36. The clamp keeps tiny circles round and limits the cost of large ones.
  float px = radius * TransformScale(transform_);
  std::vector<ColorVertex> tris;
  TessellateEllipse(center, {radius, radius}, 0, std::clamp(static_cast<int>(px), 10, 64), color, tris);
  FillTriangles(tris);
}

// Finds a left and a right edge point for each input point, then joins neighbouring pairs with two
// triangles per segment. Fewer than two points, or too few widths or colours, draw nothing.
void Painter::StrokePath(std::span<const Vec2> points, std::span<const float> widths, std::span<const Color> colors,
                         bool closed) {
  const size_t n = points.size();
  if (n < 2 || widths.size() < n || colors.size() < n) return;
  // The index wraps, so dirOf(n - 1) is the segment from the last point back to the first. It is
  // used only for closed paths.
  auto dirOf = [&](size_t i) { return (points[(i + 1) % n] - points[i]).Normalized(); };
  std::vector<Vec2> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    // The ends of an open path have one neighbour, so both directions are that segment's and the
    // end is cut square.
    Vec2 dIn = i > 0 ? dirOf(i - 1) : (closed ? dirOf(n - 1) : dirOf(0));
    Vec2 dOut = i + 1 < n ? dirOf(i) : (closed ? dirOf(i) : dirOf(n - 2));
    // Coinciding points have no direction between them, so the side that has one lends it to the
    // other. If neither has, both edge points fall on the point itself.
    if (dIn.SqrLength() == 0) dIn = dOut;
    if (dOut.SqrLength() == 0) dOut = dIn;
    Vec2 nIn{-dIn.y, dIn.x}, nOut{-dOut.y, dOut.x};
    Vec2 miter = (nIn + nOut).Normalized();
    // When the path doubles back on itself the two normals cancel, leaving no mitre direction.
    if (miter.SqrLength() == 0) miter = nOut;
    // A sharp turn would make the mitre spike; cap it at twice the half-width.
    float cosHalf = std::max(Vec2::Dot(miter, nOut), 0.5f);
    // Dividing by the cosine keeps the strip's width even through a bend: a right-angle turn has
    // cosine 0.707, so width 2 reaches 1.41 from the point. The cap takes effect for turns beyond
    // 120 degrees.
    float h = widths[i] * 0.5f / cosHalf;
    left[i] = points[i] + miter * h;
    right[i] = points[i] - miter * h;
  }
  std::vector<ColorVertex> tris;
  const size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    size_t j = (i + 1) % n;
    tris.push_back({left[i], colors[i]});
    tris.push_back({right[i], colors[i]});
    tris.push_back({right[j], colors[j]});
    tris.push_back({left[i], colors[i]});
    tris.push_back({right[j], colors[j]});
    tris.push_back({left[j], colors[j]});
  }
  FillTriangles(tris);
}

void Painter::StrokeLine(Vec2 a, Vec2 b, float width, Color color) {
  const Vec2 pts[2] = {a, b};
  const float w[2] = {width, width};
  const Color c[2] = {color, color};
  StrokePath(pts, w, c, false);
}

namespace {
// Yields at least one line: empty text gives one empty line, and "a\n" gives "a" and an empty one.
// The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}
}  // namespace

// Measures at the rounded output size DrawText uses and divides back, so widths agree with what is
// drawn: size 24 at scale 1.5 is measured at 36 pixels. The outline is not included.
Vec2 Painter::MeasureText(std::string_view text, const TextStyle& style) {
  float k = OutputScale();
  int px = static_cast<int>(std::lround(style.size * k));
  auto lines = SplitLines(text);
  float w = 0;
  for (auto l : lines) w = std::max(w, TextCache::MeasureLine(l, px, style.bold).x / k);
  float lh = TextCache::LineHeight(px, style.bold) / k * style.lineSpacing;
  return {w, lh * static_cast<float>(lines.size())};
}

// Only the anchor goes through the transform. Lines are then laid out around it in logical pixels,
// so a rotated or zoomed view moves text without turning or scaling it.
void Painter::DrawText(std::string_view text, Vec2 anchor, const TextStyle& style) {
  if (text.empty() || style.size <= 0) return;
  const float k = OutputScale();
  const int px = static_cast<int>(std::lround(style.size * k));
  // Rounded to whole output pixels, so an outline of 0.3 at scale 1 disappears.
  const int outlinePx = static_cast<int>(std::lround(std::max(style.outlineWidth, 0.0f) * k));
  const bool ttf = TextCache::HasFont();
  const Vec2 at = transform_.Apply(anchor);
  const auto lines = SplitLines(text);
  const float lineH = (ttf ? TextCache::LineHeight(px, style.bold) / k : style.size) * style.lineSpacing;
  const float total = lineH * static_cast<float>(lines.size());
  float y = at.y;
  if (style.valign == TextVAlign::Middle) y -= total * 0.5f;
  else if (style.valign == TextVAlign::Bottom) y -= total;

  const Affine2 saved = transform_;
  // The layout is already in logical pixels, and DrawPixelText would otherwise transform it again
  // through FillTriangles. The restore is at the end, so the loop must not return early.
  transform_ = {};
  for (auto line : lines) {
    float w = TextCache::MeasureLine(line, px, style.bold).x / k;
    float x = at.x;
    if (style.align == TextAlign::Center) x -= w * 0.5f;
    else if (style.align == TextAlign::Right) x -= w;
    if (!ttf) {
      if (outlinePx > 0) {
        float o = style.outlineWidth;
        // Without a font the outline is four shifted copies, drawn first so that the text covers
        // them.
        for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}})
          DrawPixelText(line, Vec2{x, y} + d, style.size, style.outlineColor);
      }
      DrawPixelText(line, {x, y}, style.size, style.color);
      y += lineH;
      continue;
    }
    // Text is rasterised at the output scale so it stays sharp in a large window.
    auto quad = [&](const TextCache::Line& l, Vec2 topLeft, Color tint) {
      if (!l.texture && !l.image) return;
      Vec2 size{static_cast<float>(l.w) / k, static_cast<float>(l.h) / k};
      scratch_.clear();
      SDL_Color c = ToSdl(tint);
      const Vec2 p[4] = {topLeft, topLeft + Vec2{size.x, 0}, topLeft + size, topLeft + Vec2{0, size.y}};
      // Here v = 0 is the top row, matching the corners' order, so it is not flipped as in
      // DrawTriangles. The quad goes straight to Submit.
      const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int idx : {0, 1, 2, 0, 2, 3}) scratch_.push_back({{p[idx].x, p[idx].y}, c, {uv[idx].x, uv[idx].y}});
      Submit(scratch_, l.texture, l.image);
    };
    // Runs land on whole output pixels from the line's start, as the glyphs of a line do.
    auto runs = [&](int outline, Vec2 topLeft, Color tint) {
      for (const TextCache::Run& run : res_.text().Runs(line, px, style.bold, outline))
        quad(run.line, topLeft + Vec2{static_cast<float>(run.x) / k, 0}, tint);
    };
    if (outlinePx > 0) {
      // The outline starts its own width further up and left, so that the fill drawn after it sits
      // in its middle.
      float o = static_cast<float>(outlinePx) / k;
      runs(outlinePx, {x - o, y - o}, style.outlineColor);
    }
    runs(0, {x, y}, style.color);
    y += lineH;
  }
  transform_ = saved;
}

void Painter::DrawPixelText(std::string_view line, Vec2 topLeft, float size, Color color) {
  const float cell = size / PixelFont::kLineHeight;
  std::vector<ColorVertex> tris;
  float x = topLeft.x;
  for (char ch : line) {
    // A character beyond ASCII is one cell (the font's '?'), not one per byte.
    if ((static_cast<unsigned char>(ch) & 0xC0) == 0x80) continue;
    const uint8_t* g = PixelFont::Glyph(ch);
    for (int row = 0; row < PixelFont::kGlyphHeight; ++row)
      for (int col = 0; col < PixelFont::kGlyphWidth; ++col) {
        // Bit 0x10 is the leftmost column: a row of 0x14 fills columns 0 and 2.
        if (!(g[row] & (0x10 >> col))) continue;
        // The extra row leaves one blank cell above the glyph.
        Vec2 a{x + static_cast<float>(col) * cell, topLeft.y + static_cast<float>(row + 1) * cell};
        Vec2 b = a + Vec2{cell, cell};
        tris.insert(tris.end(), {{a, color}, {{b.x, a.y}, color}, {b, color}, {a, color}, {b, color}, {{a.x, b.y}, color}});
      }
    x += cell * PixelFont::kAdvance;
  }
  FillTriangles(tris);
}

}  // namespace tc
