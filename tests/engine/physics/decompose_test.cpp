// Cutting outlines into convex pieces for Box2D.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/shape_list.h"

namespace tc::test {
namespace {

// Checks DecomposeConvex by the properties of its pieces instead of a fixed list of cuts. Each
// outline is cut in both windings under three vertex limits, and the helpers then measure the
// pieces by signed area, turn direction and even-odd point tests. Matching area together with
// single coverage of the sample points rules out both gaps and overlaps. Two plain tests pin the
// failure results: a crossing outline returns false but still yields its hull, a degenerate one
// yields nothing.
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

bool Convex(const std::vector<Vec2>& p) {
  float sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    float cr = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // Nearly straight corners have no usable sign, so a piece may keep collinear points; the first
    // real turn sets the sign the others must share.
    if (std::fabs(cr) < 1e-6f) continue;
    if (sign == 0) sign = cr;
    if (cr * sign < 0) return false;
  }
  return true;
}

// A point inside the outline (even-odd rule).
bool Inside(const std::vector<Vec2>& p, Vec2 q) {
  bool in = false;
  // j trails i and starts at the last point, which brings in the closing edge. The two y tests
  // differ only when the edge crosses q's height, so a horizontal edge never reaches the division.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      in = !in;
  return in;
}

struct Outline {
  const char* name;
  std::vector<Vec2> points;
};
void PrintTo(const Outline& c, std::ostream* os) { *os << c.name; }


class DecomposeTest : public ::testing::TestWithParam<Outline> {};

TEST_P(DecomposeTest, PiecesAreConvexSmallAndCoverTheOutlineExactly) {
  std::vector<Vec2> outline = GetParam().points;
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "clockwise" : "counter-clockwise");
    // Negating x reverses the winding without reordering points: Square's signed area goes from 4
    // to -4.
    if (mirrored)
      for (Vec2& v : outline) v.x = -v.x;
    for (int maxVertices : {8, 4, 3}) {
      std::vector<std::vector<Vec2>> pieces;
      ASSERT_TRUE(DecomposeConvex(outline, maxVertices, pieces));
      float total = 0;
      for (const auto& piece : pieces) {
        EXPECT_LE(static_cast<int>(piece.size()), maxVertices);
        EXPECT_TRUE(Convex(piece));
        total += std::fabs(Area(piece));
      }
      EXPECT_NEAR(total, std::fabs(Area(outline)), 1e-4f) << maxVertices << " vertices at most";
      // Every sample point inside the outline is in exactly one piece, and outside points in none.
      for (float x = -5.037f; x < 5; x += 0.291f)
        for (float y = -5.013f; y < 5; y += 0.277f) {
          int in = 0;
          for (const auto& piece : pieces) in += Inside(piece, {x, y}) ? 1 : 0;
          ASSERT_EQ(in, Inside(outline, {x, y}) ? 1 : 0) << "at " << x << ", " << y << " with " << maxVertices << " and " << pieces.size() << " pieces";
        }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, DecomposeTest,
    ::testing::Values(
        Outline{"Square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        Outline{"Ell", {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}},
        Outline{"Cup", {{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-2, 3}}},
        Outline{"Star", {{0, 4}, {1, 1}, {4, 0}, {1, -1}, {0, -4}, {-1, -1}, {-4, 0}, {-1, 1}}},
        Outline{"Comb", {{-4, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 1}, {-2, 1}, {-2, 3},
                         {-3, 3}, {-3, 1}, {-4, 1}}},
        Outline{"Decagon", [] {
                  // Ten corners 36 degrees apart: already convex, yet over even the limit of 8, so
                  // it must be cut.
                  std::vector<Vec2> v;
                  for (int i = 0; i < 10; ++i)
                    v.push_back({3 * std::cos(0.2f * kPi * static_cast<float>(i)),
                                 3 * std::sin(0.2f * kPi * static_cast<float>(i))});
                  return v;
                }()}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DecomposeConvexTest, CrossingOutlineFallsBackToItsHull) {
  std::vector<std::vector<Vec2>> pieces;
  // The edges (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1); the hull is the 2 by 2 square, hence
  // area 4.
  EXPECT_FALSE(DecomposeConvex({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8, pieces));
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(std::fabs(Area(pieces[0])), 4, 1e-5f);
}

TEST(DecomposeConvexTest, DegenerateOutlinesGiveNoPieces) {
  std::vector<std::vector<Vec2>> pieces;
  EXPECT_FALSE(DecomposeConvex({{0, 0}, {1, 0}}, 8, pieces));
  EXPECT_TRUE(pieces.empty());
  EXPECT_FALSE(DecomposeConvex({{0, 0}, {1, 0}, {2, 0}}, 8, pieces));
  EXPECT_TRUE(pieces.empty());
  EXPECT_FALSE(DecomposeConvex({{0, 0}, {1, 1}, {1, 1}, {0, 0}}, 8, pieces));
  EXPECT_TRUE(pieces.empty());
}

}  // namespace
}  // namespace tc::test
