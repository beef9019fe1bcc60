/*
 * Cuts a rectangle into convex shards from a seed and trims a sprite's shapes to one shard.
 * `CutRectangle` keeps splitting its largest piece with `SplitConvex`; `ShardArt` clips filled
 * shapes with `ClipToConvex` and strokes with `ClipPathToConvex`. Splitting and clipping rest on
 * `Side`, positive to the left of a line, so a clipping polygon must be convex and wind
 * counterclockwise. Pieces of `CutRectangle` do so when `lo` lies below and left of `hi`.
 */
#include "game/modifiers/shatter_cut.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/tessellate.h"

namespace tc {
namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Which side of the directed line p + t*d a point is on: positive to the left.
float Side(Vec2 p, Vec2 d, Vec2 q) { return Cross(d, q - p); }

// Splits a convex polygon by the line p + t*d into its left and right parts.
void SplitConvex(const std::vector<Vec2>& poly, Vec2 p, Vec2 d, std::vector<Vec2>& left, std::vector<Vec2>& right) {
  // Walks the edges in order, so both halves keep the winding of the input. A corner exactly on
  // the line goes to both.
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % n];
    float sa = Side(p, d, a), sb = Side(p, d, b);
    if (sa >= 0) left.push_back(a);
    if (sa <= 0) right.push_back(a);
    if ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)) {
      // The side values are proportional to the distance from the line: with `sa` 3 and `sb` -1
      // the crossing lies 3/4 of the way from `a` to `b`.
      Vec2 x = a + (b - a) * (sa / (sa - sb));
      left.push_back(x);
      right.push_back(x);
    }
  }
}

// Shapes smaller than this (square world units) are not worth a fragment.
constexpr float kMinArea = 1e-4f;

// SplitMix64: a small stream of the cuts' own.
struct CutStream {
  // Its own state, so the same seed and arguments repeat the same cuts whatever other random draws
  // happen.
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [lo, hi].
  float Range(float lo, float hi) {
    // Keeps the top 24 bits, which a float holds exactly; dividing by the largest such value lets
    // `u` reach both 0 and 1.
    const float u = static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1);
    return lo + (hi - lo) * u;
  }
};

}  // namespace

// Signed by winding: positive for counterclockwise, negative for clockwise, 0 for fewer than three
// points.
float PolygonArea(const std::vector<Vec2>& poly) {
  float a = 0;
  for (size_t i = 0, n = poly.size(); i < n; ++i) a += Cross(poly[i], poly[(i + 1) % n]);
  return a * 0.5f;
}

Vec2 PolygonCentroid(const std::vector<Vec2>& poly) {
  const float area = PolygonArea(poly);
  // A nearly flat polygon would divide by almost zero below, so the mean of its corners stands in,
  // or the origin when it has none.
  if (std::fabs(area) < 1e-9f) {
    Vec2 sum;
    for (Vec2 p : poly) sum += p;
    return poly.empty() ? Vec2{} : sum / static_cast<float>(poly.size());
  }
  Vec2 c;
  for (size_t i = 0, n = poly.size(); i < n; ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % n];
    float k = Cross(a, b);
    c += (a + b) * k;
  }
  // The area keeps its sign here: it cancels the sign of the sums, so either winding gives the
  // same centroid.
  return c / (6 * area);
}

std::vector<std::vector<Vec2>> CutRectangle(Vec2 lo, Vec2 hi, int count, uint64_t seed) {
  CutStream random{seed};
  // Corners run counterclockwise from `lo`, which makes the areas compared below positive.
  std::vector<std::vector<Vec2>> pieces{{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}};
  count = std::max(count, 1);
  // A bounded number of tries: a degenerate rectangle may refuse to split.
  for (int tries = 0; static_cast<int>(pieces.size()) < count && tries < count * 8; ++tries) {
    auto largest = std::max_element(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
      return PolygonArea(a) < PolygonArea(b);
    });
    std::vector<Vec2> piece = *largest;
    Vec2 pmin = piece[0], pmax = piece[0];
    for (Vec2 p : piece) {
      pmin = {std::min(pmin.x, p.x), std::min(pmin.y, p.y)};
      pmax = {std::max(pmax.x, p.x), std::max(pmax.y, p.y)};
    }
    const Vec2 c = PolygonCentroid(piece);
    // The cut passes within a fifth of the piece's extent of its centroid, on each axis, which
    // keeps the halves from being too unequal.
    const Vec2 extent = (pmax - pmin) * 0.2f;
    const Vec2 through{c.x + random.Range(-extent.x, extent.x), c.y + random.Range(-extent.y, extent.y)};
    // Cut across the long side of the piece more often, so shards do not turn into slivers.
    const bool wide = (pmax.x - pmin.x) > (pmax.y - pmin.y);
    // A wide piece is cut at 40 to 140 degrees, any other at -50 to 50.
    const float angle = (wide ? 90.0f : 0.0f) + random.Range(-50.0f, 50.0f);
    const Vec2 dir{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)};
    std::vector<Vec2> left, right;
    SplitConvex(piece, through, dir, left, right);
    // A rejected cut changes no piece but has used up random numbers, so the next try draws
    // another line. When the tries run out, fewer than `count` pieces come back.
    if (left.size() < 3 || right.size() < 3 || std::fabs(PolygonArea(left)) < kMinArea ||
        std::fabs(PolygonArea(right)) < kMinArea)
      continue;
    *largest = std::move(left);
    // Must follow the write through `largest`, since growing the vector can invalidate that
    // iterator.
    pieces.push_back(std::move(right));
  }
  return pieces;
}

// Sutherland-Hodgman clipping: each edge of `clip` in turn trims what the previous ones left. The
// result is empty when nothing lies inside, and the subject's winding is kept.
std::vector<Vec2> ClipToConvex(const std::vector<Vec2>& subject, const std::vector<Vec2>& clip) {
  std::vector<Vec2> out = subject;
  for (size_t i = 0, n = clip.size(); i < n && !out.empty(); ++i) {
    const Vec2 p = clip[i], d = clip[(i + 1) % n] - clip[i];
    std::vector<Vec2> in = std::move(out);
    out.clear();
    for (size_t k = 0, m = in.size(); k < m; ++k) {
      Vec2 a = in[k], b = in[(k + 1) % m];
      float sa = Side(p, d, a), sb = Side(p, d, b);
      if (sa >= 0) out.push_back(a);
      // The ends lie on different sides here, so `sa - sb` cannot be zero.
      if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
  }
  return out;
}

// Returns the stretches of the path inside `clip` as open runs. A closed path lying wholly inside
// comes back as one run whose last point repeats the first.
std::vector<std::vector<Vec2>> ClipPathToConvex(const std::vector<Vec2>& points, bool closed,
                                                const std::vector<Vec2>& clip) {
  std::vector<std::vector<Vec2>> runs;
  const size_t segments = points.size() < 2 ? 0 : (closed ? points.size() : points.size() - 1);
  std::vector<Vec2> run;
  for (size_t s = 0; s < segments; ++s) {
    Vec2 a = points[s], b = points[(s + 1) % points.size()];
    // Cyrus-Beck: the part of the segment on the inner side of every edge.
    float t0 = 0, t1 = 1;
    for (size_t i = 0, n = clip.size(); i < n && t0 <= t1; ++i) {
      const Vec2 p = clip[i], d = clip[(i + 1) % n] - clip[i];
      float sa = Side(p, d, a), sb = Side(p, d, b);
      // Wholly outside one edge: 2 exceeds any `t1`, so the loop stops and the segment is dropped.
      // Otherwise an entering end raises `t0` and a leaving end lowers `t1`; `sa` -1 and `sb` 3
      // give a `t0` of 0.25.
      if (sa < 0 && sb < 0) t0 = 2;
      else if (sa < 0) t0 = std::max(t0, sa / (sa - sb));
      else if (sb < 0) t1 = std::min(t1, sa / (sa - sb));
    }
    if (t0 > t1) {
      if (run.size() >= 2) runs.push_back(run);
      run.clear();
      continue;
    }
    Vec2 from = a + (b - a) * t0, to = a + (b - a) * t1;
    // A segment that starts inside continues the current run and adds only its end; one that
    // enters partway starts a new run.
    if (run.empty() || t0 > 0) {
      if (run.size() >= 2) runs.push_back(run);
      run = {from};
    }
    run.push_back(to);
    // The path leaves the polygon within this segment, so the run ends at the crossing.
    if (t1 < 1) {
      runs.push_back(run);
      run.clear();
    }
  }
  if (run.size() >= 2) runs.push_back(run);
  return runs;
}

// `piece` and `pivot` must be in the coordinates of the sprite's shapes; the result is relative to
// `pivot`. Shapes keep their order, and one outside the piece adds nothing.
SpriteArt ShardArt(const Sprite& sprite, const std::vector<Vec2>& piece, Vec2 pivot) {
  SpriteArt art;
  art.pixelsPerUnit = sprite.pixelsPerUnit;
  for (const ArtShape& shape : sprite.shapes) {
    if (shape.type == ShapeType::Stroke) {
      for (auto& run : ClipPathToConvex(shape.points, shape.closed, piece)) {
        ArtShape s = shape;
        // A run already repeats its first point where the path closed; closing it again would draw
        // a line along the cut.
        s.closed = false;
        s.points.clear();
        for (Vec2 p : run) s.points.push_back(p - pivot);
        art.shapes.push_back(std::move(s));
      }
      continue;
    }
    std::vector<Vec2> boundary = ShapeBoundary(shape, 24);
    // Clipping keeps the winding, so this makes the shard's polygons counterclockwise too.
    if (PolygonArea(boundary) < 0) std::reverse(boundary.begin(), boundary.end());
    std::vector<Vec2> inside = ClipToConvex(boundary, piece);
    if (inside.size() < 3 || std::fabs(PolygonArea(inside)) < kMinArea) continue;
    ArtShape s;
    s.type = ShapeType::Polygon;
    for (Vec2 p : inside) s.points.push_back(p - pivot);
    s.fill = shape.fill;
    s.outline = shape.outline;
    s.outlineWidth = shape.outlineWidth;
    art.shapes.push_back(std::move(s));
  }
  return art;
}

}  // namespace tc
