/*
 * Turns vector shapes into a flat list of coloured triangles, three vertices each, appended to the
 * caller's vector. TessellateShape ties the rest together: it picks the curve detail from the
 * pixel size, takes the shape's edge from ShapeBoundary, strokes it as the outline, then fills by
 * ear clipping or as a fan. Order in the list matters, because the fill comes after the outline it
 * has to cover. No state is kept between calls.
 */
#include "engine/render/tessellate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace tc {
namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

void Triangle(std::vector<ColorVertex>& out, Vec2 a, Vec2 b, Vec2 c, Color col) {
  out.push_back({a, col});
  out.push_back({b, col});
  out.push_back({c, col});
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Counter-clockwise triangle; points on an edge count as inside so no ear swallows a corner.
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

Vec2 Rotate(Vec2 v, float deg) {
  float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// One segment per 6 pixels of circumference, limited to 6..96. Radius 1 at 0.1 units per pixel is
// about 63 pixels round, which gives 10. A zero or negative pixel size would break the division,
// so it gets a fixed 24.
int CurveSegments(float radius, float unitsPerPixel) {
  if (unitsPerPixel <= 0) return 24;
  float circumferencePx = 2 * kPi * std::fabs(radius) / unitsPerPixel;
  return std::clamp(static_cast<int>(circumferencePx / 6.0f), 6, 96);
}

// Ear clipping: cuts off one convex corner at a time until three points remain, so a simple
// outline of n distinct points gives n - 2 triangles. Fewer than three distinct points, or almost
// no area, append nothing.
void TessellatePolygon(std::span<const Vec2> points, Color color, std::vector<ColorVertex>& out) {
  std::vector<Vec2> p;
  p.reserve(points.size());
  // Neighbours within 1e-6 units are merged, and so is a last point that repeats the first; a
  // zero-length edge has no usable turn direction.
  for (Vec2 v : points)
    if (p.empty() || (v - p.back()).SqrLength() > 1e-12f) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).SqrLength() <= 1e-12f) p.pop_back();
  if (p.size() < 3) return;
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
  if (std::fabs(area) < 1e-12f) return;
  // The sum is twice the signed area, negative for clockwise points. The ear test and InTriangle
  // both need counter-clockwise order.
  if (area < 0) std::reverse(p.begin(), p.end());

  // Indices into p of the corners not yet cut off; p itself stays unchanged.
  std::vector<size_t> ring(p.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = i;
  size_t guard = 0;
  size_t i = 0;
  while (ring.size() > 3) {
    const size_t n = ring.size();
    Vec2 a = p[ring[(i + n - 1) % n]], b = p[ring[i % n]], c = p[ring[(i + 1) % n]];
    bool ear = Cross(b - a, c - b) > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      size_t idx = ring[k];
      // The ear's own corners lie on its edges, which InTriangle counts as inside, so they must be
      // skipped.
      if (idx == ring[(i + n - 1) % n] || idx == ring[i % n] || idx == ring[(i + 1) % n]) continue;
      if (InTriangle(p[idx], a, b, c)) ear = false;
    }
    if (ear) {
      Triangle(out, a, b, c, color);
      ring.erase(ring.begin() + static_cast<long>(i % n));
      // Counts the corners refused since the last ear; more than n means a full round found none.
      guard = 0;
      if (i >= ring.size()) i = 0;
      continue;
    }
    ++i;
    if (i >= n) i = 0;
    // A self-crossing outline has no ear left: fill the rest as a fan rather than loop forever.
    if (++guard > n) {
      for (size_t k = 1; k + 1 < ring.size(); ++k) Triangle(out, p[ring[0]], p[ring[k]], p[ring[k + 1]], color);
      return;
    }
  }
  Triangle(out, p[ring[0]], p[ring[1]], p[ring[2]], color);
}

// A fan around the centre. Rotation comes after scaling by the radii, so they run along the
// ellipse's own axes.
void TessellateEllipse(Vec2 center, Vec2 radii, float rotationDeg, int segments, Color color,
                       std::vector<ColorVertex>& out) {
  segments = std::max(segments, 3);
  Vec2 prev = center + Rotate({radii.x, 0}, rotationDeg);
  for (int s = 1; s <= segments; ++s) {
    float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    Vec2 cur = center + Rotate({radii.x * std::cos(t), radii.y * std::sin(t)}, rotationDeg);
    Triangle(out, center, prev, cur, color);
    prev = cur;
  }
}

void TessellateStroke(std::span<const Vec2> points, float width, bool closed, int roundSegments, Color color,
                      std::vector<ColorVertex>& out) {
  if (points.empty() || width <= 0) return;
  const float h = width * 0.5f;
  const size_t n = points.size();
  // A closed line has one more segment, from the last point back to the first.
  const size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    Vec2 a = points[i], b = points[(i + 1) % n];
    Vec2 d = (b - a).Normalized();
    // Repeated points give no direction to offset along; the disc below still covers them.
    if (d.SqrLength() == 0) continue;
    Vec2 nrm{-d.y * h, d.x * h};
    Triangle(out, a + nrm, a - nrm, b - nrm, color);
    Triangle(out, a + nrm, b - nrm, b + nrm, color);
  }
  // Round joins and ends: a disc at every point covers the gaps between segment quads.
  for (size_t i = 0; i < n; ++i) TessellateEllipse(points[i], {h, h}, 0, roundSegments, color, out);
}

std::vector<Vec2> ShapeBoundary(const ArtShape& s, int roundSegments) {
  std::vector<Vec2> pts;
  switch (s.type) {
    case ShapeType::Polygon:
    case ShapeType::Stroke: pts = s.points; break;
    case ShapeType::Circle:
    case ShapeType::Ellipse: {
      Vec2 radii = s.type == ShapeType::Circle ? Vec2{s.radius, s.radius} : s.radii;
      float rot = s.type == ShapeType::Circle ? 0 : s.rotation;
      int segs = std::max(roundSegments, 8);
      for (int i = 0; i < segs; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segs);
        pts.push_back(s.center + Rotate({radii.x * std::cos(t), radii.y * std::sin(t)}, rot));
      }
      break;
    }
    case ShapeType::Rect: {
      Vec2 half = s.size * 0.5f;
      // The radius cannot exceed half the shorter side, or the corner arcs would overlap: a 4 x 2
      // rectangle with corner 3 gets 1.
      float r = std::clamp(s.corner, 0.0f, std::min(std::fabs(half.x), std::fabs(half.y)));
      if (r <= 0) {
        for (Vec2 c : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}})
          pts.push_back(s.center + Rotate(c, s.rotation));
        break;
      }
      int per = std::max(roundSegments / 4, 2);
      // Counter-clockwise from the lower right (y up), in step with the start angles below, which
      // begin at -90 degrees. Each arc includes both its ends, and the straight sides come from
      // joining one arc to the next.
      const Vec2 centers[4] = {{half.x - r, -half.y + r}, {half.x - r, half.y - r}, {-half.x + r, half.y - r},
                               {-half.x + r, -half.y + r}};
      for (int q = 0; q < 4; ++q) {
        float start = -kPi / 2 + static_cast<float>(q) * kPi / 2;
        for (int k = 0; k <= per; ++k) {
          float t = start + (kPi / 2) * static_cast<float>(k) / static_cast<float>(per);
          pts.push_back(s.center + Rotate(centers[q] + Vec2{r * std::cos(t), r * std::sin(t)}, s.rotation));
        }
      }
      break;
    }
  }
  return pts;
}

void TessellateShape(const ArtShape& s, float unitsPerPixel, std::vector<ColorVertex>& out) {
  const float ow = std::max(s.outlineWidth, 0.0f);
  const int joinSegs = CurveSegments(std::max(ow, s.width * 0.5f), unitsPerPixel);
  if (s.type == ShapeType::Stroke) {
    // The outline is a wider stroke underneath: width 2 with outline 0.5 is first drawn 3 wide,
    // leaving 0.5 showing on each side.
    if (ow > 0) TessellateStroke(s.points, s.width + 2 * ow, s.closed, joinSegs, s.outline, out);
    TessellateStroke(s.points, s.width, s.closed, joinSegs, s.fill, out);
    return;
  }
  float bigRadius = s.type == ShapeType::Circle    ? s.radius
                    : s.type == ShapeType::Ellipse ? std::max(s.radii.x, s.radii.y)
                                                   : s.corner * 4;
  std::vector<Vec2> boundary = ShapeBoundary(s, CurveSegments(bigRadius, unitsPerPixel));
  // The outline is a stroke twice its width along the boundary; the fill then covers the inner half.
  if (ow > 0) TessellateStroke(boundary, 2 * ow, true, joinSegs, s.outline, out);
  // Circles and ellipses reuse the boundary's point count, so the fill's rim has the same corners
  // as the outline's centre line.
  if (s.type == ShapeType::Polygon || s.type == ShapeType::Rect) TessellatePolygon(boundary, s.fill, out);
  else if (s.type == ShapeType::Circle)
    TessellateEllipse(s.center, {s.radius, s.radius}, 0, static_cast<int>(boundary.size()), s.fill, out);
  else TessellateEllipse(s.center, s.radii, s.rotation, static_cast<int>(boundary.size()), s.fill, out);
}

}  // namespace tc
