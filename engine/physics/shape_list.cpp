/*
 * Turns circles and point lists into shapes Box2D accepts, and cuts concave outlines into convex
 * pieces. AddConvex welds close points, takes their hull, checks its area and hands oversized
 * hulls to the fan cutter, whose pieces come back through AddConvex. DecomposeConvex orients the
 * outline, clips it into triangles and merges those again, falling back to the hull when the
 * outline crosses itself or clipping gets stuck. The polygon helpers rely on counter-clockwise
 * order.
 */
#include "engine/physics/shape_list.h"

#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>

namespace tc {
namespace {

// Box2D merges points closer than half a linear slop; we merge a hair earlier so it never has to.
constexpr float kWeldDistance = 0.5f * b2_linearSlop * 1.05f;  // world units
// Pieces with less area than this (square world units) are too thin for Box2D's centroid.
constexpr float kMinArea = 1e-5f;

// Twice the signed area of triangle o, a, b, positive when b lies left of the line from o to a:
// (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vec2>& p) {
  double a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % n];
    a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
  }
  return static_cast<float>(a * 0.5);
}


// A convex turn at b (counter-clockwise), collinear allowed within rounding.
bool ConvexTurn(Vec2 a, Vec2 b, Vec2 c) {
  // Scaling by both edge lengths makes the tolerance a bound on the sine of the turn, independent
  // of the polygon's size.
  float scale = (b - a).Length() * (c - b).Length();
  return Cross(a, b, c) >= -1e-6f * scale;
}

// Looks at local turns only, so a star that crosses itself but keeps turning left would pass;
// DecomposeConvex therefore runs IsSimple first.
bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i)
    if (!ConvexTurn(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) return false;
  return true;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  // The comparisons are strict, so segments that merely touch or overlap along a line do not count
  // as crossing.
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool IsSimple(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon into index triangles.
bool Triangulate(const std::vector<Vec2>& p, std::vector<std::vector<int>>& tris) {
  std::vector<int> v(p.size());
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
  while (v.size() > 3) {
    bool clipped = false;
    const size_t n = v.size();
    for (size_t i = 0; i < n && !clipped; ++i) {
      int a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
      // A reflex or flat corner cannot be an ear.
      if (Cross(p[a], p[b], p[c]) <= 0) continue;
      bool empty = true;
      for (int k : v) {
        if (k == a || k == b || k == c) continue;
        // A different index can hold the same point where the outline touches itself. InTriangle
        // counts the border as inside, so such a twin would block the ear.
        if (p[k] == p[a] || p[k] == p[b] || p[k] == p[c]) continue;
        if (InTriangle(p[k], p[a], p[b], p[c])) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      tris.push_back({a, b, c});
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    // A full pass without an ear would repeat forever. The triangles found so far stay in tris,
    // and the caller uses the hull instead.
    if (!clipped) return false;
  }
  if (Cross(p[v[0]], p[v[1]], p[v[2]]) > 0) tris.push_back({v[0], v[1], v[2]});
  return true;
}

// Joins neighbouring pieces while the union stays convex and small enough (Hertel-Mehlhorn).
void MergePieces(const std::vector<Vec2>& p, std::vector<std::vector<int>>& pieces, int maxVertices) {
  auto points = [&p](const std::vector<int>& idx) {
    std::vector<Vec2> out;
    out.reserve(idx.size());
    for (int i : idx) out.push_back(p[static_cast<size_t>(i)]);
    return out;
  };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t a = 0; a < pieces.size() && !merged; ++a)
      for (size_t b = a + 1; b < pieces.size() && !merged; ++b) {
        const auto& A = pieces[a];
        const auto& B = pieces[b];
        // The shared edge's two vertices are in both pieces: two triangles join into 3 + 3 - 2 = 4
        // points.
        if (static_cast<int>(A.size() + B.size()) - 2 > maxVertices) continue;
        for (size_t i = 0; i < A.size() && !merged; ++i) {
          int u = A[i], v = A[(i + 1) % A.size()];
          for (size_t j = 0; j < B.size(); ++j) {
            // Both pieces are counter-clockwise, so a shared edge runs the opposite way in B.
            if (B[j] != v || B[(j + 1) % B.size()] != u) continue;
            // A = [u, v, a...], B = [v, u, b...]: the union is [v, a..., u, b...].
            std::vector<int> joined;
            // With A = [0, 1, 2], B = [2, 1, 3] and shared edge 1-2, this loop gives 2, 0, 1 and
            // the next adds 3.
            for (size_t k = 1; k <= A.size(); ++k) joined.push_back(A[(i + k) % A.size()]);
            for (size_t k = 2; k < B.size(); ++k) joined.push_back(B[(j + k) % B.size()]);
            if (!IsConvex(points(joined))) break;
            pieces[a] = std::move(joined);
            // b is above a, so A stays valid after the erase, but B no longer names the joined
            // piece; the search must stop and start over.
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
            merged = true;
            break;
          }
        }
      }
  }
}

void SplitFan(const std::vector<Vec2>& convex, int maxVertices, std::vector<std::vector<Vec2>>& pieces) {
  const int n = static_cast<int>(convex.size());
  if (n < 3) return;
  if (n <= maxVertices) {
    pieces.push_back(convex);
    return;
  }
  // Fans from vertex 0 sharing their edges: 0, k .. k + maxVertices - 2.
  for (int k = 1; k < n - 1; k += maxVertices - 2) {
    std::vector<Vec2> piece{convex[0]};
    for (int i = k; i < std::min(n, k + maxVertices - 1); ++i) piece.push_back(convex[static_cast<size_t>(i)]);
    if (piece.size() >= 3) pieces.push_back(std::move(piece));
  }
}

}  // namespace

std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  // Fewer than three distinct points come back as they are, so callers must check the size or
  // area.
  if (pts.size() < 3) return pts;
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Walks back for the upper chain; t keeps its pops from eating into the finished lower chain.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The walk ends on the starting point again, so the repeat is cut off.
  hull.resize(k - 1);
  return hull;
}

void ShapeList::AddCircle(Vec2 centre, float radius) {
  if (!IsFinite(centre) || !std::isfinite(radius)) {
    degenerate = true;
    return;
  }
  // NaN would fail this comparison and slip through, hence the finite test first. Zero and
  // negative radii are raised too.
  if (radius < kMinExtent) {
    radius = kMinExtent;
    degenerate = true;
  }
  b2CircleShape c;
  c.m_p.Set(centre.x, centre.y);
  c.m_radius = radius;
  circles.push_back(c);
}

bool ShapeList::AddConvex(const Vec2* points, int count) {
  std::vector<Vec2> kept;
  kept.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Vec2 p = points[i];
    if (!IsFinite(p)) {
      degenerate = true;
      return false;
    }
    bool near = false;
    for (Vec2 q : kept)
      if ((p - q).SqrLength() < kWeldDistance * kWeldDistance) near = true;
    if (!near) kept.push_back(p);
  }
  std::vector<Vec2> hull = ConvexHull(std::move(kept));
  if (hull.size() < 3 || SignedArea(hull) < kMinArea) {
    degenerate = true;
    return false;
  }
  // Fan pieces never exceed the limit, so the AddConvex calls made for them cannot return to this
  // branch.
  if (static_cast<int>(hull.size()) > b2_maxPolygonVertices) {
    AddConvexFan(hull);
    return true;
  }
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) v[i].Set(hull[i].x, hull[i].y);
  b2PolygonShape shape;
  shape.Set(v, static_cast<int32>(hull.size()));
  polygons.push_back(shape);
  return true;
}

void ShapeList::AddConvexFan(const std::vector<Vec2>& points) {
  std::vector<std::vector<Vec2>> pieces;
  SplitFan(points, b2_maxPolygonVertices, pieces);
  for (auto& piece : pieces) AddConvex(piece.data(), static_cast<int>(piece.size()));
}

bool DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices, std::vector<std::vector<Vec2>>& pieces) {
  pieces.clear();
  std::vector<Vec2> p;
  for (Vec2 v : outline)
    if (p.empty() || !(p.back() == v)) p.push_back(v);
  while (p.size() > 1 && p.front() == p.back()) p.pop_back();
  if (p.size() < 3) return false;
  // Yields false in every case; pieces stays empty when even the hull is too thin.
  auto hullInstead = [&] {
    std::vector<Vec2> hull = ConvexHull(p);
    if (SignedArea(hull) >= kMinArea) SplitFan(hull, maxVertices, pieces);
    return false;
  };
  // Must precede the area test: the bow-tie (0,0), (1,1), (1,0), (0,1) has signed area 0, yet its
  // hull is a unit square.
  if (!IsSimple(p)) return hullInstead();
  float area = SignedArea(p);
  // Convexity, ear and merge tests below all need counter-clockwise order. area keeps its old
  // sign, hence the fabs.
  if (area < 0) std::reverse(p.begin(), p.end());
  if (std::fabs(area) < kMinArea) return false;
  if (IsConvex(p)) {
    SplitFan(p, maxVertices, pieces);
    return true;
  }
  std::vector<std::vector<int>> tris;
  if (!Triangulate(p, tris)) return hullInstead();
  MergePieces(p, tris, maxVertices);
  for (auto& idx : tris) {
    std::vector<Vec2> piece;
    for (int i : idx) piece.push_back(p[static_cast<size_t>(i)]);
    pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace tc
