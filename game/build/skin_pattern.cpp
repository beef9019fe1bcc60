#include "game/build/skin_pattern.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

namespace tc {

namespace {

constexpr const char* kPatternedAtlas = "patterned";
// How much darker than the skin the pattern is: dark enough to read on the pale gold skin, light
// enough that the outline still reads on the dark crimson one.
constexpr float kShade = 0.66f;
// Motif shapes keep this far inside the skin's edge, so they clear its outline.
constexpr float kEdgeGap = 0.03f;
// Stripes are cut to the skin by walking them in steps this long (world units).
constexpr float kStripeStep = 0.01f;
// Pieces that are not skin: the pattern leaves them alone.
constexpr const char* kBarePieces[] = {"eye", "eye_shut", "claw", "belly"};

bool IsFill(const ArtShape& s) { return s.type != ShapeType::Stroke; }

float Area(const ArtShape& s) {
  switch (s.type) {
    case ShapeType::Circle:
      return kPi * s.radius * s.radius;
    case ShapeType::Ellipse:
      return kPi * s.radii.x * s.radii.y;
    case ShapeType::Rect:
      return s.size.x * s.size.y;
    case ShapeType::Polygon: {
      float twice = 0;
      for (size_t i = 0; i < s.points.size(); ++i) {
        const Vec2 a = s.points[i], b = s.points[(i + 1) % s.points.size()];
        twice += a.x * b.y - b.x * a.y;
      }
      return std::abs(twice) / 2;
    }
    case ShapeType::Stroke:
      return 0;
  }
  return 0;
}

// `p` in the frame of a shape centred at `center` and turned by `rotationDeg`.
Vec2 Local(Vec2 p, Vec2 center, float rotationDeg) {
  const float r = -rotationDeg * kDegToRad;
  const Vec2 d = p - center;
  return {d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec2 q{a.x + ab.x * t - p.x, a.y + ab.y * t - p.y};
  return std::sqrt(q.x * q.x + q.y * q.y);
}

// True when `p` lies inside the fill shape `s` at least `gap` from its edge.
bool Inside(const ArtShape& s, Vec2 p, float gap) {
  switch (s.type) {
    case ShapeType::Circle: {
      const Vec2 d = p - s.center;
      return std::sqrt(d.x * d.x + d.y * d.y) <= s.radius - gap;
    }
    case ShapeType::Ellipse: {
      const float rx = s.radii.x - gap, ry = s.radii.y - gap;
      if (rx <= 0 || ry <= 0) return false;
      const Vec2 q = Local(p, s.center, s.rotation);
      return (q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry) <= 1;
    }
    case ShapeType::Rect: {
      const Vec2 q = Local(p, s.center, s.rotation);
      return std::abs(q.x) <= s.size.x / 2 - gap && std::abs(q.y) <= s.size.y / 2 - gap;
    }
    case ShapeType::Polygon: {
      bool in = false;
      const size_t n = s.points.size();
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = s.points[i], b = s.points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
      }
      if (!in) return false;
      for (size_t i = 0, j = n - 1; i < n; j = i++)
        if (SegmentDistance(p, s.points[i], s.points[j]) < gap) return false;
      return true;
    }
    case ShapeType::Stroke:
      return false;
  }
  return false;
}

// Points on a motif shape's edge that must all lie inside the skin for the shape to be kept.
std::vector<Vec2> EdgePoints(const ArtShape& m) {
  std::vector<Vec2> out;
  auto ring = [&](Vec2 center, Vec2 radii, float rotationDeg) {
    for (int i = 0; i < 16; ++i) {
      const float t = i * 2 * kPi / 16;
      const Vec2 q{radii.x * std::cos(t), radii.y * std::sin(t)};
      const float r = rotationDeg * kDegToRad;
      out.push_back({center.x + q.x * std::cos(r) - q.y * std::sin(r), center.y + q.x * std::sin(r) + q.y * std::cos(r)});
    }
  };
  switch (m.type) {
    case ShapeType::Circle:
      ring(m.center, {m.radius, m.radius}, 0);
      break;
    case ShapeType::Ellipse:
      ring(m.center, m.radii, m.rotation);
      break;
    case ShapeType::Rect:
      for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
        out.push_back(m.center + Local({c.x * m.size.x / 2, c.y * m.size.y / 2}, {}, -m.rotation));
      break;
    case ShapeType::Polygon:
    case ShapeType::Stroke:
      // A stroke's points are tested with its half width added to the gap.
      out = m.points;
      break;
  }
  return out;
}

ArtShape Moved(ArtShape m, Vec2 by) {
  m.center = m.center + by;
  for (Vec2& p : m.points) p = p + by;
  return m;
}

// A straight stripe cut into the runs of it that lie inside the skin.
void AddStripeRuns(const ArtShape& stripe, const ArtShape& skin, std::vector<ArtShape>& out) {
  const Vec2 a = stripe.points[0], b = stripe.points[1];
  const Vec2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  const int steps = std::max(1, static_cast<int>(length / kStripeStep));
  const float gap = kEdgeGap + stripe.width / 2;
  int runStart = -1;
  for (int i = 0; i <= steps + 1; ++i) {
    const bool in = i <= steps && Inside(skin, a + d * (static_cast<float>(i) / steps), gap);
    if (in && runStart < 0) runStart = i;
    if (!in && runStart >= 0) {
      if (i - 1 > runStart) {
        ArtShape run = stripe;
        run.points = {a + d * (static_cast<float>(runStart) / steps), a + d * (static_cast<float>(i - 1) / steps)};
        out.push_back(std::move(run));
      }
      runStart = -1;
    }
  }
}

bool IsBare(const Sprite& piece) {
  // Piece sprites are named "<set>_<piece>": rex_claw, archaeo_eye_shut...
  const size_t underscore = piece.name.find('_');
  const std::string_view part = underscore == std::string::npos ? std::string_view(piece.name)
                                                                 : std::string_view(piece.name).substr(underscore + 1);
  return std::find(std::begin(kBarePieces), std::end(kBarePieces), part) != std::end(kBarePieces);
}

}  // namespace

Sprite* PatternMotif(std::string_view spriteName) {
  if (spriteName.empty() || spriteName == "plain") return nullptr;
  const std::string full = std::string(kPatternAtlas) + "/" + std::string(spriteName);
  std::string error;
  Sprite* motif = Assets::Find<Sprite>(full, &error);
  if (!motif) Log::ErrorOnce("pattern-" + full, "Pattern " + full + " not found: " + error);
  return motif;
}

std::string PatternedSpriteName(const Sprite& piece, const Sprite& motif) {
  return piece.atlas + "." + piece.name + "." + motif.name;
}

Sprite* PatternedSprite(Sprite* piece, Sprite* motif) {
  if (!piece || !motif || motif->shapes.empty() || IsBare(*piece)) return piece;
  const std::string name = PatternedSpriteName(*piece, *motif);
  std::string ignored;
  if (Sprite* made = SpriteLibrary::Find(std::string(kPatternedAtlas) + "/" + name, &ignored)) return made;

  // The skin is the piece's largest filled shape.
  size_t skinIndex = piece->shapes.size();
  for (size_t i = 0; i < piece->shapes.size(); ++i)
    if (IsFill(piece->shapes[i]) && (skinIndex == piece->shapes.size() || Area(piece->shapes[i]) > Area(piece->shapes[skinIndex])))
      skinIndex = i;
  if (skinIndex == piece->shapes.size()) return piece;
  const ArtShape& skin = piece->shapes[skinIndex];
  const Color shade{skin.fill.r * kShade, skin.fill.g * kShade, skin.fill.b * kShade, skin.fill.a};

  // Tiles laid from the piece's pivot, so every piece of a set shows the pattern the same way.
  const Vec2 tile = motif->size;
  const Vec2 lo = piece->RectMin(), hi = piece->RectMax();
  std::vector<ArtShape> pattern;
  for (int ty = static_cast<int>(std::floor(lo.y / tile.y)) - 1; ty * tile.y <= hi.y + tile.y; ++ty) {
    for (int tx = static_cast<int>(std::floor(lo.x / tile.x)) - 1; tx * tile.x <= hi.x + tile.x; ++tx) {
      for (const ArtShape& m : motif->shapes) {
        ArtShape placed = Moved(m, {tx * tile.x, ty * tile.y});
        placed.fill = shade;
        placed.outlineWidth = 0;
        if (placed.type == ShapeType::Stroke && placed.points.size() == 2) {
          AddStripeRuns(placed, skin, pattern);
          continue;
        }
        const float gap = kEdgeGap + (placed.type == ShapeType::Stroke ? placed.width / 2 : 0);
        const std::vector<Vec2> edge = EdgePoints(placed);
        if (std::all_of(edge.begin(), edge.end(), [&](Vec2 p) { return Inside(skin, p, gap); }))
          pattern.push_back(std::move(placed));
      }
    }
  }

  SpriteArt art;
  art.shapes.assign(piece->shapes.begin(), piece->shapes.begin() + static_cast<long>(skinIndex) + 1);
  art.shapes.insert(art.shapes.end(), pattern.begin(), pattern.end());
  art.shapes.insert(art.shapes.end(), piece->shapes.begin() + static_cast<long>(skinIndex) + 1, piece->shapes.end());
  // The same rectangle and pivot as the piece, so it turns about the same joint.
  art.boundsMin = lo;
  art.boundsMax = hi;
  art.pixelsPerUnit = piece->pixelsPerUnit;
  Sprite* made = SpriteLibrary::Add(kPatternedAtlas, name, art, ArtAtlas{});
  // Taken as they are: the rectangle fitted again from the bounds can differ in the last bit.
  made->size = piece->size;
  made->pivot = piece->pivot;
  return made;
}

}  // namespace tc
