/*
 * Draws a widget's rectangle as one quad, a nine-part frame or a partial fill. DrawGraphic first
 * fits the rectangle to the sprite's aspect if asked, so each image type works inside the same
 * lo..hi box. Partial fills are computed in unit-square coordinates that serve both as texture
 * coordinates and, through `at`, as positions; a fill therefore uncovers part of the sprite
 * instead of squeezing it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/rect_transform.h"

namespace tc {

TC_REGISTER_COMPONENT(Image);

namespace {

// Angle of the fill's start for each radial origin: bottom, right, top, left (degrees, counter-clockwise from +x).
constexpr float kRadialStart[4] = {-90, 0, 90, 180};

float Wrap360(float a) {
  // fmod keeps the sign of its input, so a negative remainder is moved up by a turn: -135 becomes
  // 225.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360 : a;
}

// The square's boundary point in direction `deg` from its centre, in unit-square coordinates.
Vec2 SquarePoint(float deg) {
  Vec2 d{std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)};
  // Scaling by the larger component stops the ray at the first side it meets: 0 degrees gives (1,
  // 0.5), and 45 degrees gives the corner (1, 1).
  float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return Vec2{0.5f, 0.5f} + d * t;
}

}  // namespace

void Image::SetSpriteName(std::string name) {
  std::string error;
  // An empty name skips the lookup and logs nothing; an unknown one is logged and still passed to
  // Set, with a null sprite.
  Sprite* s = name.empty() ? nullptr : SpriteLibrary::Find(name, &error);
  if (!name.empty() && !s) Log::Error("{}: sprite '{}' not found: {}", object().Path(), name, error);
  sprite.Set(name, s);
}

void Image::DrawGraphic(Painter& painter, const UiNode& node) {
  const Color c = DrawColor(node.alpha);
  if (c.a <= 0) return;
  Vec2 lo = node.min, hi = node.max;
  const Sprite* s = sprite.Get();
  if (s && preserveAspect && s->size.x > 0 && s->size.y > 0) {
    float aspect = s->size.x / s->size.y;
    Vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
    // Shrinks the side that is too long and never enlarges: a square sprite in a 200 by 100 box
    // gets 100 by 100, centred. The 1e-4 keeps a box without height from dividing by zero.
    if (size.x / std::max(size.y, 1e-4f) > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    lo = mid - size * 0.5f;
    hi = mid + size * 0.5f;
  }
  auto at = [&](Vec2 uv) { return Vec2{lo.x + (hi.x - lo.x) * uv.x, lo.y + (hi.y - lo.y) * uv.y}; };
  // A quad over the unit-square region uv0..uv1, textured with the same region of the sprite.
  auto quad = [&](Vec2 uv0, Vec2 uv1, Vec2 p0, Vec2 p1) {
    const Vec2 corners[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
    if (s) painter.DrawSpriteQuad(*s, corners, c, uv0, uv1);
    else painter.FillRect(p0, p1, c);
  };

  if (imageType == ImageType::Sliced && s) {
    float b = std::clamp(sliceBorder, 0.0f, 0.5f);
    // The half-side limits keep opposite borders from crossing: in a box 20 pixels high a border
    // of 16 becomes 10, and the middle row has no height.
    float px = std::min({std::max(borderSize, 0.0f), (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    const float us[4] = {0, b, 1 - b, 1};
    const float xs[4] = {lo.x, lo.x + px, hi.x - px, hi.x};
    const float ys[4] = {lo.y, lo.y + px, hi.y - px, hi.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) quad({us[i], us[j]}, {us[i + 1], us[j + 1]}, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]});
    return;
  }
  // A Sliced image without a sprite also ends up here, as a plain rectangle.
  if (imageType != ImageType::Filled) {
    quad({0, 0}, {1, 1}, lo, hi);
    return;
  }
  const float f = FillAmount();
  if (f <= 0) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Vec2 uv0{0, 0}, uv1{1, 1};
    bool fromFar = fillOrigin == 1;
    // Binds to the one edge that moves. At f = 0.25 from the far side, uv0.x becomes 0.75 and the
    // last quarter shows.
    float& a = fillMethod == FillMethod::Horizontal ? (fromFar ? uv0.x : uv1.x) : (fromFar ? uv0.y : uv1.y);
    a = fromFar ? 1 - f : f;
    quad(uv0, uv1, at(uv0), at(uv1));
    return;
  }
  // Radial: a fan from the centre through the square's corners that the sweep passes.
  const float start = kRadialStart[std::clamp(fillOrigin, 0, 3)];
  const float sweep = 360 * f;
  const float sign = fillClockwise ? -1.0f : 1.0f;
  std::vector<float> angles{start};
  std::vector<float> corners;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Degrees travelled from the start in the fill's own direction. Clockwise from the top (90),
    // corner 45 lies at 45 and corner 315 at 135, so a half fill (sweep 180) passes both; corners
    // 135 and 225 lie at 315 and 225, beyond it.
    float along = Wrap360(sign * (corner - start));
    if (along > 0 && along < sweep) corners.push_back(along);
  }
  // Wrapping breaks the order of the corner list, and the fan needs neighbouring angles next to
  // each other.
  std::sort(corners.begin(), corners.end());
  for (float along : corners) angles.push_back(start + sign * along);
  angles.push_back(start + sign * sweep);
  std::vector<TexVertex> tris;
  const Vec2 mid{0.5f, 0.5f};
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    Vec2 a = SquarePoint(angles[i]), b = SquarePoint(angles[i + 1]);
    tris.push_back({at(mid), c, mid});
    tris.push_back({at(a), c, a});
    tris.push_back({at(b), c, b});
  }
  painter.DrawTriangles(tris, s);
}

}  // namespace tc
