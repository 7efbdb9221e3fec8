// Tests of the plane geometry helpers: hand-worked boundary cases of the crossing test, and brute-force
// references (winding numbers in double, orientation predicates, per-point triangle coverage) for the
// point test, segment intersection and ear clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "game/level/LumoMaths.h"

namespace {

using engine::Vec2;
using Lumo::LumoMaths;
using Lumo::Vec3;
using Outline = std::vector<Vec2>;

// ---- Independent references, in double ----

// Winding number by summing the turning angle seen from q; odd means inside under the even-odd rule.
int WindingNumber(const Outline& poly, Vec2 q) {
  double total = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const double ax = a.x - q.x, ay = a.y - q.y, bx = b.x - q.x, by = b.y - q.y;
    total += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
  }
  return static_cast<int>(std::lround(total / (2 * std::numbers::pi)));
}

double DistanceToSegment(Vec2 q, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}

double DistanceToOutline(const Outline& poly, Vec2 q) {
  double d = INFINITY;
  for (size_t i = 0; i < poly.size(); ++i)
    d = std::min(d, DistanceToSegment(q, poly[i], poly[(i + 1) % poly.size()]));
  return d;
}

double Orient(Vec2 a, Vec2 b, Vec2 c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

double ShoelaceArea(const Outline& poly) {
  double a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a / 2;
}

Outline Reversed(Outline poly) {
  std::reverse(poly.begin(), poly.end());
  return poly;
}

Outline Rotated(Outline poly, size_t by) {
  std::rotate(poly.begin(), poly.begin() + by, poly.end());
  return poly;
}

Outline Closed(Outline poly) {
  poly.push_back(poly.front());
  return poly;
}

// A rope-like outline: the anchor, then samples every `step` along the corners' straight sides, and the
// anchor again at the end, as the live rope's point list is.
Outline RopeOutline(const Outline& corners, float step) {
  Outline rope;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    const int samples = static_cast<int>(std::lround(Vec2::Distance(a, b) / step));
    for (int s = 0; s < samples; ++s) rope.push_back(a + (b - a) * (static_cast<float>(s) / samples));
  }
  rope.push_back(corners.front());
  return rope;
}

std::string Describe(Vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

const Outline kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// ---- Point in polygon ----

TEST(LumoPointInPolygon2D, UnitSquareBoundaryRuleInEveryVertexOrder) {
  // Worked by hand: a point counts when its line is crossed with the lower end strictly below, and the
  // crossing strictly left of it. So left and bottom boundaries are out, right and top ones in.
  struct Case {
    Vec2 point;
    bool inside;
    const char* why;
  } cases[] = {
      {{0.5f, 0.5f}, true, "centre"},
      {{1.5f, 0.5f}, false, "right of the square"},
      {{-0.5f, 0.5f}, false, "left of the square"},
      {{0.5f, 1.5f}, false, "above"},
      {{0.5f, -0.5f}, false, "below"},
      {{0, 0.5f}, false, "on the left edge: the crossing is not strictly left"},
      {{1, 0.5f}, true, "on the right edge: only the left edge's crossing is left of it"},
      {{0.5f, 0}, false, "on the bottom edge: no edge has its lower end strictly below"},
      {{0.5f, 1}, true, "on the top edge: the side edges reach up to the line"},
      {{0, 0}, false, "bottom-left corner"},
      {{1, 0}, false, "bottom-right corner"},
      {{0, 1}, false, "top-left corner"},
      {{1, 1}, true, "top-right corner"},
      {{1e-6f, 1e-6f}, true, "just inside the bottom-left corner"},
      {{1.000001f, 0.5f}, false, "just right of the right edge"},
  };
  const std::pair<const char*, Outline> orders[] = {
      {"counter-clockwise", kUnitSquare},
      {"clockwise", Reversed(kUnitSquare)},
      {"starting at another corner", Rotated(kUnitSquare, 2)},
      {"clockwise from another corner", Rotated(Reversed(kUnitSquare), 1)},
      {"closed with the first vertex repeated", Closed(kUnitSquare)},
  };
  for (auto& [order, poly] : orders)
    for (auto& c : cases)
      EXPECT_EQ(LumoMaths::IsPointInPolygon2D(poly, c.point), c.inside) << order << ": " << c.why;
}

TEST(LumoPointInPolygon2D, RectangleGridFollowsTheHalfOpenRule) {
  // Every grid point on, inside and around [-2, 3] × [1, 2.5] (steps of 0.25 are exact in float):
  // inside means -2 < x ≤ 3 and 1 < y ≤ 2.5. Also for the same rectangle sampled as a rope does,
  // with many collinear vertices along the sides, one of which sits on every grid line.
  const Outline rect = {{-2, 1}, {3, 1}, {3, 2.5f}, {-2, 2.5f}};
  const std::pair<const char*, Outline> outlines[] = {
      {"four corners", rect},
      {"clockwise", Reversed(rect)},
      {"rope-sampled, anchor repeated", RopeOutline(rect, 0.25f)},
      {"rope-sampled clockwise", Reversed(RopeOutline(rect, 0.25f))},
  };
  for (auto& [name, poly] : outlines) {
    for (float x = -3; x <= 4; x += 0.25f)
      for (float y = 0; y <= 3.5f; y += 0.25f) {
        const bool expected = x > -2 && x <= 3 && y > 1 && y <= 2.5f;
        EXPECT_EQ(LumoMaths::IsPointInPolygon2D(poly, {x, y}), expected)
            << name << " at " << Describe({x, y});
      }
  }
}

TEST(LumoPointInPolygon2D, SlantedEdgesOfATriangle) {
  // Right triangle (0,0), (4,0), (0,4): the hypotenuse is its right-hand boundary, x = 0 its left one.
  const Outline tri = {{0, 0}, {4, 0}, {0, 4}};
  struct Case {
    Vec2 point;
    bool inside;
    const char* why;
  } cases[] = {
      {{1, 1}, true, "inside"},
      {{2, 2}, true, "on the hypotenuse (crossing at x = 2, not left of it; x = 0 is)"},
      {{2.001f, 2}, false, "just beyond the hypotenuse"},
      {{0, 2}, false, "on the left leg"},
      {{2, 0}, false, "on the bottom leg"},
      {{0, 4}, false, "apex, on the left boundary"},
      {{3, 1}, true, "on the hypotenuse lower down"},
      {{-1, 2}, false, "left of everything"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(LumoMaths::IsPointInPolygon2D(tri, c.point), c.inside) << c.why;
    EXPECT_EQ(LumoMaths::IsPointInPolygon2D(Reversed(tri), c.point), c.inside) << "clockwise: " << c.why;
  }
}

TEST(LumoPointInPolygon2D, DegenerateOutlinesContainNothing) {
  const std::pair<const char*, Outline> outlines[] = {
      {"empty", {}},
      {"one point", {{0.5f, 0.5f}}},
      {"two points", {{0, 0}, {1, 1}}},
      {"flat", {{0, 0}, {1, 0}, {2, 0}}},
      {"a vertical line there and back", {{0, 0}, {0, 2}, {0, 0}}},
  };
  const Vec2 probes[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {1, 0}, {2, 0}, {0.5f, 0}, {5, 1}, {0, 1}, {1, 1.5f}};
  for (auto& [name, poly] : outlines)
    for (Vec2 p : probes)
      EXPECT_FALSE(LumoMaths::IsPointInPolygon2D(poly, p)) << name << " at " << Describe(p);
}

TEST(LumoPointInPolygon2D, SelfIntersectingOutlinesUseTheEvenOddRule) {
  // A bow tie: two triangles meeting at (1, 1).
  const Outline bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  // Pentagram: the tips are wound once, the pentagon in the middle twice.
  const Outline pentagram = {{0, 10}, {5.88f, -8.09f}, {-9.51f, 3.09f}, {9.51f, 3.09f}, {-5.88f, -8.09f}};
  // A rope that loops round its target twice (a big loop, then a smaller one inside): the inner
  // region is wound twice and so counts as outside; the ring between the loops is inside.
  const Outline doubleLoop = {{0, 0},       {4, 0},       {4, 4},       {0, 4},   {0, 0.5f},
                              {3.5f, 0.5f}, {3.5f, 3.5f}, {0.5f, 3.5f}, {0.5f, 0}};
  struct Case {
    const char* name;
    Outline poly;
    Vec2 point;
    bool inside;
  } cases[] = {
      {"figure-eight, left loop", bowTie, {0.4f, 1}, true},
      {"figure-eight, right loop", bowTie, {1.6f, 1}, true},
      {"figure-eight, above the waist", bowTie, {1, 1.6f}, false},
      {"figure-eight, below the waist", bowTie, {1, 0.4f}, false},
      {"pentagram, centre", pentagram, {0, 0}, false},
      {"pentagram, top tip", pentagram, {0, 7}, true},
      {"pentagram, lower-left tip", pentagram, {-4.5f, -6}, true},
      // A square walked round twice: everything is wound twice.
      {"square twice, centre",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}},
       {0.5f, 0.5f},
       false},
      {"double loop, inner region", doubleLoop, {2, 2}, false},
      {"double loop, between the loops", doubleLoop, {3.75f, 2}, true},
  };
  for (auto& c : cases) {
    ASSERT_EQ(WindingNumber(c.poly, c.point) % 2 != 0, c.inside) << "bad expectation for " << c.name;
    EXPECT_EQ(LumoMaths::IsPointInPolygon2D(c.poly, c.point), c.inside) << c.name;
    EXPECT_EQ(LumoMaths::IsPointInPolygon2D(Closed(c.poly), c.point), c.inside) << c.name << ", closed";
  }
}

TEST(LumoPointInPolygon2D, RandomOutlinesAgreeWithTheWindingNumberParity) {
  // Random, mostly self-intersecting outlines against a winding-number reference, on grid points
  // further than 1e-3 from every edge (on the edges the boundary rule decides, tested above).
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> coord(-5, 5);
  std::uniform_int_distribution<int> size(3, 14);
  int compared = 0;
  for (int round = 0; round < 60; ++round) {
    Outline poly(size(rng));
    for (Vec2& p : poly) p = {coord(rng), coord(rng)};
    for (float x = -6; x <= 6; x += 0.37f)
      for (float y = -6; y <= 6; y += 0.41f) {
        const Vec2 q{x, y};
        if (DistanceToOutline(poly, q) < 1e-3) continue;
        const bool expected = WindingNumber(poly, q) % 2 != 0;
        ++compared;
        ASSERT_EQ(LumoMaths::IsPointInPolygon2D(poly, q), expected)
            << "round " << round << " at " << Describe(q);
        ASSERT_EQ(LumoMaths::IsPointInPolygon2D(Closed(poly), q), expected) << "closed, round " << round;
      }
  }
  EXPECT_GT(compared, 50000);
}

TEST(LumoPointInPolygon2D, WinTestOnARopeOutline) {
  // The rope's outline as the win check sees it: anchor first and last, nodes 0.25 apart. Targets
  // and trash are plain positions; one lying exactly on the rope is decided by the boundary rule.
  const Outline rope = RopeOutline(Rotated(Outline{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 1), 0.25f);
  ASSERT_EQ(rope.front(), rope.back());
  struct Case {
    Vec2 position;
    bool inside;
    const char* what;
  } cases[] = {
      {{0, 0}, true, "target in the middle"},
      {{0.9f, -0.9f}, true, "target near a corner"},
      {{2, 0}, false, "trash outside"},
      {{1, 0.3f}, true, "on the right side of the rope"},
      {{-1, 0.3f}, false, "on the left side of the rope"},
      {{0.3f, 1}, true, "on the top of the rope"},
      {{0.3f, -1}, false, "on the bottom of the rope"},
      {{1, -1}, false, "on the anchor"},
  };
  for (auto& c : cases) EXPECT_EQ(LumoMaths::IsPointInPolygon2D(rope, c.position), c.inside) << c.what;
}

TEST(LumoPointInPolygon3D, UsesXAndZAndIgnoresY) {
  // The unit square laid in the XZ plane at assorted heights; expectations from the 2D half-open rule.
  const std::vector<Vec3> square = {{0, 3, 0}, {1, -7, 0}, {1, 0.5f, 1}, {0, 100, 1}};
  for (float x = -0.5f; x <= 1.5f; x += 0.25f)
    for (float z = -0.5f; z <= 1.5f; z += 0.25f)
      for (float y : {0.0f, 0.5f, -40.0f}) {
        const bool expected = x > 0 && x <= 1 && z > 0 && z <= 1;
        EXPECT_EQ(LumoMaths::IsPointInPolygon3D(square, {x, y, z}), expected) << x << ", " << y << ", " << z;
      }
  // The same square standing in the XY plane is flat when seen from above.
  const std::vector<Vec3> upright = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EXPECT_FALSE(LumoMaths::IsPointInPolygon3D(upright, {0.5f, 0.5f, 0}));
  EXPECT_FALSE(LumoMaths::IsPointInPolygon3D({}, {0, 0, 0}));
}

// ---- Segment intersection ----

TEST(LumoLineSegmentIntersection, HandWorkedCasesInTheXZPlane) {
  struct Case {
    const char* name;
    Vec3 p1, p2, p3, p4;
    bool meet;
  } cases[] = {
      {"an X", {0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, true},
      {"an X, heights differ", {0, 5, 0}, {2, -3, 2}, {0, 9, 2}, {2, 1, 0}, true},
      {"a T: one end on the other segment", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 3}, true},
      {"a T, the other way round", {1, 0, 0}, {1, 0, 3}, {0, 0, 0}, {2, 0, 0}, true},
      {"sharing an end point", {0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 0}, true},
      {"end of the first at the start of the second, reversed",
       {1, 0, 1},
       {0, 0, 0},
       {2, 0, 0},
       {1, 0, 1},
       true},
      {"lines cross beyond the second segment", {0, 0, 0}, {2, 0, 2}, {3, 0, 0}, {2, 0, 0.5f}, false},
      {"lines cross beyond the first segment", {0, 0, 0}, {1, 0, 1}, {0, 0, 4}, {4, 0, 0}, false},
      {"just short of touching", {0, 0, 0}, {2, 0, 0}, {1, 0, 0.01f}, {1, 0, 3}, false},
      {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}, false},
      {"collinear and overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false},
      {"collinear, one inside the other", {0, 0, 0}, {4, 0, 4}, {1, 0, 1}, {2, 0, 2}, false},
      {"collinear, touching at one end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, false},
      {"the same segment twice", {0, 0, 0}, {1, 0, 2}, {0, 0, 0}, {1, 0, 2}, false},
      {"zero-length first segment on the second", {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, false},
      {"crossing only in XY (in XZ they are parallel)", {0, 0, 0}, {2, 2, 0}, {0, 2, 1}, {2, 0, 1}, false},
      {"vertical in XY, a point in XZ", {0, 0, 0}, {0, 5, 0}, {-1, 2, 0}, {1, 2, 0}, false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(LumoMaths::LineSegmentIntersection(c.p1, c.p2, c.p3, c.p4), c.meet) << c.name;
    EXPECT_EQ(LumoMaths::LineSegmentIntersection(c.p3, c.p4, c.p1, c.p2), c.meet) << c.name << ", swapped";
    EXPECT_EQ(LumoMaths::LineSegmentIntersection(c.p2, c.p1, c.p4, c.p3), c.meet) << c.name << ", reversed";
  }
}

TEST(LumoLineSegmentIntersection, AgreesWithOrientationTestsOnAnIntegerGrid) {
  // Small integer coordinates keep every product exact in float, so the reference can be exact too:
  // non-parallel segments meet when each one's ends lie on opposite sides of (or on) the other's line.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-4, 4);
  auto xz = [](Vec3 p) { return Vec2{p.x, p.z}; };
  int meetings = 0, misses = 0;
  for (int i = 0; i < 20000; ++i) {
    Vec3 p[4];
    for (Vec3& q : p) q = {float(coord(rng)), float(coord(rng)), float(coord(rng))};
    const Vec2 a = xz(p[0]), b = xz(p[1]), c = xz(p[2]), d = xz(p[3]);
    const double parallel = Vec2::Cross(b - a, d - c);
    const bool expected =
        parallel != 0 && Orient(a, b, c) * Orient(a, b, d) <= 0 && Orient(c, d, a) * Orient(c, d, b) <= 0;
    (expected ? meetings : misses)++;
    ASSERT_EQ(LumoMaths::LineSegmentIntersection(p[0], p[1], p[2], p[3]), expected)
        << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ") vs (" << c.x << "," << c.y << ")-("
        << d.x << "," << d.y << ")";
  }
  EXPECT_GT(meetings, 1000);
  EXPECT_GT(misses, 1000);
}

// ---- Points on a circle ----

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
  if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol &&
      std::abs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

TEST(LumoGetPositionListAround, HandWorkedCircles) {
  const float h = std::sqrt(3.0f);
  struct Case {
    const char* name;
    Vec3 start;
    float distance;
    int count;
    std::vector<Vec3> expected;
  } cases[] = {
      {"four around the origin", {0, 0, 0}, 1, 4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}},
      {"three around an offset centre, z kept", {2, 3, 5}, 2, 3, {{4, 3, 5}, {1, 3 + h, 5}, {1, 3 - h, 5}}},
      {"one point", {1, 1, 1}, 3, 1, {{4, 1, 1}}},
      {"negative radius mirrors through the centre", {0, 0, 0}, -1, 2, {{-1, 0, 0}, {1, 0, 0}}},
      {"zero radius", {7, 8, 9}, 0, 3, {{7, 8, 9}, {7, 8, 9}, {7, 8, 9}}},
      {"no points", {0, 0, 0}, 1, 0, {}},
      {"negative count", {0, 0, 0}, 1, -3, {}},
  };
  for (auto& c : cases) {
    const std::vector<Vec3> got = LumoMaths::GetPositionListAround(c.start, c.distance, c.count);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(Near(got[i], c.expected[i])) << c.name << ", point " << i;
  }
}

TEST(LumoGetPositionListAround, CountsThatDoNotDivide360AreStillEvenlySpaced) {
  // 360 / 7 is not a whole number of degrees: every step, the closing one included, must be 2π/7.
  for (int count : {7, 11, 13}) {
    const Vec3 centre{-1, 2, 0.5f};
    const std::vector<Vec3> got = LumoMaths::GetPositionListAround(centre, 2.5f, count);
    ASSERT_EQ(got.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const double expected = 2 * std::numbers::pi * i / count;
      EXPECT_TRUE(Near(got[i], centre + Vec3(float(std::cos(expected)), float(std::sin(expected)), 0) * 2.5f))
          << count << " points, point " << i;
    }
  }
}

// ---- Triangulation ----

double TriangleArea(const Outline& pts, const std::vector<int>& tris, size_t t) {
  return Orient(pts[tris[t]], pts[tris[t + 1]], pts[tris[t + 2]]) / 2;
}

// A valid triangulation of a simple outline: n − 2 clockwise triangles over distinct in-range indices
// whose areas add up to the outline's, and every sample point strictly inside the outline lies in exactly
// one triangle, every sample outside in none.
void ExpectTriangulates(const Outline& pts, const std::vector<int>& tris, const std::string& name) {
  ASSERT_EQ(tris.size(), 3 * (pts.size() - 2)) << name;
  double sum = 0;
  for (size_t t = 0; t < tris.size(); t += 3) {
    for (size_t k = 0; k < 3; ++k) ASSERT_TRUE(tris[t + k] >= 0 && tris[t + k] < int(pts.size())) << name;
    ASSERT_TRUE(tris[t] != tris[t + 1] && tris[t + 1] != tris[t + 2] && tris[t] != tris[t + 2]) << name;
    const double area = TriangleArea(pts, tris, t);
    EXPECT_LT(area, 0) << name << ": triangle " << t / 3 << " is not clockwise";
    sum += std::abs(area);
  }
  EXPECT_NEAR(sum, std::abs(ShoelaceArea(pts)), 1e-4 * std::abs(ShoelaceArea(pts))) << name;

  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec2 p : pts) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  const float step = std::max(maxX - minX, maxY - minY) / 37;
  for (float x = minX - step; x <= maxX + step; x += step)
    for (float y = minY - step; y <= maxY + step; y += step) {
      const Vec2 q{x, y};
      if (DistanceToOutline(pts, q) < 1e-3 * step) continue;
      int covered = 0;
      bool onDiagonal = false;
      for (size_t t = 0; t < tris.size(); t += 3) {
        const Vec2 a = pts[tris[t]], b = pts[tris[t + 1]], c = pts[tris[t + 2]];
        const Outline tri = {a, b, c};
        if (DistanceToOutline(tri, q) < 1e-3 * step) onDiagonal = true;
        covered += Orient(a, b, q) < 0 && Orient(b, c, q) < 0 && Orient(c, a, q) < 0;
      }
      if (onDiagonal) continue;
      EXPECT_EQ(covered, WindingNumber(pts, q) != 0 ? 1 : 0) << name << " at " << Describe(q);
    }
}

TEST(LumoTriangles2D, HandWorkedSmallOutlines) {
  struct Case {
    const char* name;
    Outline points;
    std::vector<int> expected;
  } cases[] = {
      {"square, counter-clockwise", kUnitSquare, {3, 2, 1, 1, 0, 3}},
      {"square, clockwise", Reversed(kUnitSquare), {0, 1, 2, 2, 3, 0}},
      {"triangle, counter-clockwise", {{0, 0}, {1, 0}, {0, 1}}, {1, 0, 2}},
      {"triangle, clockwise", {{0, 0}, {0, 1}, {1, 0}}, {1, 2, 0}},
      {"triangle with a collinear vertex on its base", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, {3, 2, 1, 1, 0, 3}},
      {"two points", {{0, 0}, {1, 1}}, {}},
      {"one point", {{0, 0}}, {}},
      {"no points", {}, {}},
      // Zero area: every corner is flat, so no ear is ever found.
      {"three collinear points", {{0, 0}, {1, 0}, {2, 0}}, {}},
      {"the same point four times", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {}},
      // The bow tie's signed area is 0, so it is walked backwards; one ear, (0,2) (2,0) (2,2), is cut,
      // then no corner of the remaining (2,2) (0,0) (0,2) is counter-clockwise and the search gives up,
      // handing back that one triangle in clipping order.
      {"figure-eight", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {3, 2, 1}},
  };
  for (auto& c : cases) EXPECT_EQ(LumoMaths::Triangles2D(c.points), c.expected) << c.name;
}

TEST(LumoTriangles2D, ConvexAndConcaveOutlinesAreCoveredExactlyOnce) {
  Outline star, circle;
  for (int i = 0; i < 10; ++i) {
    const double a = std::numbers::pi * i / 5, r = i % 2 ? 1.0 : 2.5;
    star.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  for (int i = 0; i < 40; ++i) {
    const double a = 2 * std::numbers::pi * i / 40;
    circle.push_back({float(3 + 2 * std::cos(a)), float(-1 + 2 * std::sin(a))});
  }
  const std::pair<const char*, Outline> outlines[] = {
      {"convex quadrilateral", {{0, 0}, {3, 0.5f}, {2.5f, 2}, {0.2f, 1.7f}}},
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
      {"chevron", {{0, 0}, {2, 1}, {4, 0}, {2, 3}}},
      {"comb",
       {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"star", star},
      {"rope-like circle", circle},
      // Turns of 1e-14 square units: the ear test takes any positive turn, whatever the scale.
      {"L shape a tenth of a micrometre across",
       {{0, 0}, {2e-7f, 0}, {2e-7f, 1e-7f}, {1e-7f, 1e-7f}, {1e-7f, 2e-7f}, {0, 2e-7f}}},
  };
  for (auto& [name, pts] : outlines) {
    ExpectTriangulates(pts, LumoMaths::Triangles2D(pts), name);
    ExpectTriangulates(Reversed(pts), LumoMaths::Triangles2D(Reversed(pts)),
                       std::string(name) + ", clockwise");
  }
}

TEST(LumoTriangles2D, RandomStarShapedOutlines) {
  // Random radii at increasing angles make simple (but very concave) outlines.
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> radius(0.3f, 4);
  std::uniform_int_distribution<int> size(4, 30);
  for (int round = 0; round < 40; ++round) {
    Outline pts(size(rng));
    for (size_t i = 0; i < pts.size(); ++i) {
      const double a = 2 * std::numbers::pi * i / pts.size();
      const float r = radius(rng);
      pts[i] = {float(r * std::cos(a)), float(r * std::sin(a))};
    }
    ExpectTriangulates(pts, LumoMaths::Triangles2D(pts), "round " + std::to_string(round));
  }
}

TEST(LumoTriangles3D, TriangulatesTheXZShadow) {
  // The unit square in the XZ plane, heights all different: the 2D answer for the (x, z) square.
  const std::vector<Vec3> square = {{0, 4, 0}, {1, -2, 0}, {1, 9, 1}, {0, 0.5f, 1}};
  EXPECT_EQ(LumoMaths::Triangles3D(square), (std::vector<int>{3, 2, 1, 1, 0, 3}));
  const std::vector<Vec3> clockwise(square.rbegin(), square.rend());
  EXPECT_EQ(LumoMaths::Triangles3D(clockwise), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  // Standing upright in the XY plane the square has no area from above.
  EXPECT_TRUE(LumoMaths::Triangles3D(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}).empty());
  EXPECT_TRUE(LumoMaths::Triangles3D(std::vector<Vec3>{{0, 0, 0}, {1, 0, 1}}).empty());
}

}  // namespace
