// Filling shapes: polygons of either winding and concave outlines are cut into triangles that cover
// exactly the polygon; rounded rectangles and circles keep their size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Tessellator.h"

namespace engine::test {
namespace {

float TrianglesArea(const std::vector<Vec2>& poly, const std::vector<int>& idx) {
  float a = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    a += std::fabs(Vec2::Cross(poly[idx[i + 1]] - poly[idx[i]], poly[idx[i + 2]] - poly[idx[i]])) * 0.5f;
  return a;
}

struct PolygonCase {
  const char* name;
  std::vector<Vec2> points;
};
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class TriangulateTest : public ::testing::TestWithParam<PolygonCase> {};

// The triangles' areas add up to the polygon's: nothing is left out and nothing is covered twice
// (an overlap or a triangle outside a concave notch would add area).
TEST_P(TriangulateTest, TrianglesTileThePolygonExactly) {
  const auto& poly = GetParam().points;
  std::vector<int> idx = Tessellator::Triangulate(poly);
  EXPECT_EQ(idx.size() % 3, 0u);
  EXPECT_NEAR(TrianglesArea(poly, idx), std::fabs(Tessellator::SignedArea(poly)), 1e-4);
  std::vector<Vec2> reversed(poly.rbegin(), poly.rend());
  EXPECT_NEAR(TrianglesArea(reversed, Tessellator::Triangulate(reversed)),
              std::fabs(Tessellator::SignedArea(poly)), 1e-4);
}

std::vector<Vec2> Star() {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f * i / 5, r = i % 2 ? 0.4f : 1.0f;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriangulateTest,
    ::testing::Values(
        PolygonCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}},
        PolygonCase{"Square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        PolygonCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        PolygonCase{
            "Comb",
            {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        PolygonCase{"CollinearPoints", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
        PolygonCase{"RepeatedPoint", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}}, PolygonCase{"Star", Star()},
        // Every corner given twice: the pair must not split its corner into two flat ones.
        PolygonCase{"CombWithDoubledCorners",
                    {{0, 0},
                     {5, 0},
                     {5, 3},
                     {5, 3},
                     {4, 3},
                     {4, 1},
                     {4, 1},
                     {3, 1},
                     {3, 3},
                     {2, 3},
                     {2, 3},
                     {2, 1},
                     {1, 1},
                     {1, 1},
                     {1, 3},
                     {0, 3},
                     {0, 3}}},
        // A square with a square hole, joined by a cut whose ends stand twice: a point on an ear's
        // corner must not block the ear.
        PolygonCase{"Keyhole",
                    {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An outline that crosses itself has no ear at some point: what is left is still drawn, as a fan.
TEST(TessellatorTest, ASelfCrossingOutlineIsStillDrawn) {
  const std::vector<Vec2> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  std::vector<int> idx = Tessellator::Triangulate(bowTie);
  EXPECT_EQ(idx.size(), 6u);
  for (int i : idx) EXPECT_TRUE(i >= 0 && i < 4) << i;
  EXPECT_GT(TrianglesArea(bowTie, idx), 1.9f);
}

TEST(TessellatorTest, RoundedRectKeepsItsSizeAndClampsTheRadius) {
  std::vector<Vec2> rr = Tessellator::RoundedRect({1, 1}, {4, 2}, 0.5f, 8);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (Vec2 p : rr) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, -1, 1e-5);
  EXPECT_NEAR(maxX, 3, 1e-5);
  EXPECT_NEAR(minY, 0, 1e-5);
  EXPECT_NEAR(maxY, 2, 1e-5);
  // A corner radius past half the short side makes a stadium: area of a 2 × 2 square plus a circle of
  // radius 1.
  std::vector<Vec2> stadium = Tessellator::RoundedRect({}, {4, 2}, 5, 64);
  EXPECT_NEAR(Tessellator::SignedArea(stadium), 4 + 3.14159f, 0.01f);
  EXPECT_NEAR(TrianglesArea(stadium, Tessellator::Triangulate(stadium)), 4 + 3.14159f, 0.01f);
}

TEST(TessellatorTest, CircleDetailGrowsWithItsSizeOnScreen) {
  EXPECT_EQ(Tessellator::CircleSegments(1), 16);
  EXPECT_GT(Tessellator::CircleSegments(100), Tessellator::CircleSegments(30));
  EXPECT_EQ(Tessellator::CircleSegments(1e6f), 180);
  // Past any int: a circle from data a billion billion pixels wide still gets the most detail.
  EXPECT_EQ(Tessellator::CircleSegments(1e30f), 180);
  EXPECT_EQ(Tessellator::CircleSegments(std::numeric_limits<float>::infinity()), 180);
  EXPECT_EQ(Tessellator::CircleSegments(-1e30f), 16);
  EXPECT_EQ(Tessellator::CircleSegments(std::numeric_limits<float>::quiet_NaN()), 16);
}

}  // namespace
}  // namespace engine::test
