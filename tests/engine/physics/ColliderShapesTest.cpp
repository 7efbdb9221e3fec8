// Collider shapes and the data Box2D would abort on: edge points that coincide or lie too close,
// polygons that are concave, too large for one Box2D polygon, self-crossing or flat, boxes too
// thin to exist, and circles scaled by their transform.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/ConvexDecomposition.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using PhysicsShapeTest = PhysicsFixture;

// A skipped point adds no segment, and the next point is joined to the last one kept. In the
// second row (0.001, 0) is dropped, (1, 0) is kept and (1, 0.004) is dropped, which leaves one
// segment. In the third, the NaN point goes and three points make two segments.
TEST_F(PhysicsShapeTest, EdgePointsTooCloseOrNotFiniteAreSkipped) {
  struct Case {
    std::vector<Vec2> points;
    int segments;
  };
  const float nan = std::nanf("");
  // One collider takes all the rows in turn, so the segment count also has to shrink to zero and
  // grow again on a live component.
  auto* edge = world.CreateGameObject("outline")->AddComponent<EdgeCollider2D>();
  for (const Case& c : std::vector<Case>{
           {{{0, 0}, {0, 0}, {1, 0}}, 1},
           {{{0, 0}, {0.001f, 0}, {1, 0}, {1, 0.004f}}, 1},
           {{{0, 0}, {nan, 0}, {1, 0}, {1, 1}}, 2},
           {{{0, 0}, {0, 0}}, 0},
           {{{0, 0}}, 0},
           {{}, 0},
           {{{0, 0}, {1, 0}, {0, 0}}, 2},  // doubling back is fine: segments are two-sided
       }) {
    edge->SetPoints(c.points);
    EXPECT_EQ(edge->edgeCount(), c.segments) << c.points.size() << " points";
    // Steps the physics with this outline in place, including the rows that leave no segment.
    world.Frame();
  }
}

TEST_F(PhysicsShapeTest, AnEdgeWithNoUsableSegmentGetsOneWhenPointsArrive) {
  auto* edge = world.CreateGameObject("outline")->AddComponent<EdgeCollider2D>();
  edge->SetPoints({});
  EXPECT_EQ(edge->edgeCount(), 0);
  edge->SetPoints({{-1, 0}, {1, 0}});
  EXPECT_EQ(edge->edgeCount(), 1);
  // The ray starts at (0, 1) and runs 2 down, so it crosses the segment at y = 0. No frame has
  // run: the new segment can be hit at once.
  EXPECT_TRUE(Physics2D::Raycast({0, 1}, {0, -1}, 2));
}

// An outline with points that must lie inside its collider and points that must not.
struct PolygonCase {
  const char* name;
  std::vector<Vec2> outline;
  std::vector<Vec2> inside, outside;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PolygonCase. Failures then show the name instead of raw bytes.
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class PhysicsPolygonTest : public PhysicsFixture, public ::testing::WithParamInterface<PolygonCase> {};

// Signed area by the shoelace formula: positive for counter-clockwise corners, negative for
// clockwise ones. The clockwise unit square gives -1. The modulo adds the edge from the last
// corner back to the first.
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

// Corners alternate between the outer and inner radius in even steps: 5 points give 10 corners,
// 36° apart, with the first tip on the x axis.
std::vector<Vec2> Star(int points, float outer, float inner) {
  std::vector<Vec2> out;
  for (int i = 0; i < 2 * points; ++i)
    out.push_back(Vec2{i % 2 ? inner : outer, 0}.Rotated(180.0f * i / points));
  return out;
}

std::vector<Vec2> Circle(int corners, float r) {
  std::vector<Vec2> out;
  for (int i = 0; i < corners; ++i) out.push_back(Vec2{r, 0}.Rotated(360.0f * i / corners));
  return out;
}

// The pieces are proved by area: if each is convex and their areas add up to the outline's, little
// room is left for gaps or overlaps, and the sample points then check the real collider. Areas are
// summed with their sign, so a clockwise piece would lower the total. The outline's own area is
// taken without sign because outlines may come in either direction.
TEST_P(PhysicsPolygonTest, PiecesAreConvexCoverTheOutlineAndNothingElse) {
  const PolygonCase& c = GetParam();
  std::vector<std::vector<Vec2>> pieces;
  std::string why;
  ASSERT_TRUE(ConvexDecomposition::Split(c.outline, pieces, &why)) << why;
  float total = 0;
  for (auto& piece : pieces) {
    // Box2D takes at most 8 corners per polygon by default, so the twelve-cornered circle needs at
    // least two pieces.
    EXPECT_LE(piece.size(), 8u);
    // A hull drops corners that bend inwards, so keeping the same number means that the piece was
    // already convex.
    EXPECT_EQ(ConvexDecomposition::SafeHull(piece).size(), piece.size()) << "a piece is not convex";
    total += Area(piece);
  }
  EXPECT_NEAR(total, std::fabs(Area(c.outline)), 1e-4f);

  auto* polygon = world.CreateGameObject("shape")->AddComponent<PolygonCollider2D>();
  polygon->SetPoints(c.outline);
  EXPECT_EQ(polygon->fixtures().size(), pieces.size());
  for (Vec2 p : c.inside) EXPECT_TRUE(polygon->OverlapPoint(p)) << p.x << ", " << p.y;
  // The star's outside point (1.2, 0.75) lies in the notch between two tips, so a collider built
  // from the convex hull alone would fail here.
  for (Vec2 p : c.outside) EXPECT_FALSE(polygon->OverlapPoint(p)) << p.x << ", " << p.y;
}

// The function at the end names each test after its case, so the names must be unique and use only
// characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PhysicsPolygonTest,
    ::testing::Values(
        PolygonCase{"ConcaveL",
                    {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                    {{0.5f, 1.5f}, {1.5f, 0.5f}},
                    {{1.5f, 1.5f}}},
        PolygonCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0.5f, 0.5f}}, {{1.5f, 0.5f}}},
        PolygonCase{
            "ClosedWithItsFirstPoint", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{0.9f, 0.5f}}, {{0.1f, 0.5f}}},
        PolygonCase{
            "ConvexWithTwelveCorners", Circle(12, 1), {{0, 0}, {0.9f, 0}, {-0.5f, -0.8f}}, {{0.99f, 0.99f}}},
        PolygonCase{"FivePointStar", Star(5, 2, 0.8f), {{0, 0}, {1.8f, 0}}, {{1.2f, 0.75f}}},
        PolygonCase{
            "StraightThroughCorners", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, {{1, 0.5f}}, {{1, 1.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// In the first outline the edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5). In the
// second the middle point lies on a straight line, so only two corners count. The last two of the
// three flat or tiny outlines have points too close together to be distinct.
TEST_F(PhysicsShapeTest, OutlinesBox2DCannotTakeAreRefusedWithAReason) {
  struct Case {
    std::vector<Vec2> outline;
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{
           {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "the outline crosses itself"},
           {{{0, 0}, {1, 0}, {2, 0}}, "the outline has fewer than 3 distinct corners"},
           {{{0, 0}, {1, 0}, {1, 0.000001f}}, "the outline has fewer than 3 distinct corners"},
           {{{0, 0}, {0.001f, 0}, {0, 0.001f}}, "the outline has fewer than 3 distinct corners"},
           {{{0, 0}, {1, 0}, {std::nanf(""), 1}}, "a point is not a finite number"},
       }) {
    // A new capture for each row: the objects are all called 'slab', so a message from an earlier
    // row could otherwise satisfy this one.
    LogCapture log;
    auto* polygon = world.CreateGameObject("slab")->AddComponent<PolygonCollider2D>();
    polygon->SetPoints(c.outline);
    EXPECT_TRUE(polygon->fixtures().empty());
    EXPECT_TRUE(log.Contains(std::string("PolygonCollider2D on 'slab': ") + c.reason + "; it has no shape"))
        << c.reason;
  }
}

TEST_F(PhysicsShapeTest, BoxesAndCirclesTooSmallHaveNoShapeAndSaySoOnce) {
  LogCapture log;
  auto* box = world.CreateGameObject("plank")->AddComponent<BoxCollider2D>();
  box->SetSize({2, 0.001f});
  // Switching off and on again gives the collider another chance to build its shape; the complaint
  // must still be logged just once.
  box->SetEnabled(false);
  box->SetEnabled(true);
  EXPECT_TRUE(box->fixtures().empty());
  auto* circle = world.CreateGameObject("dot")->AddComponent<CircleCollider2D>();
  circle->SetRadius(0);
  EXPECT_TRUE(circle->fixtures().empty());
  EXPECT_EQ(
      log.Count("BoxCollider2D on 'plank': size (2.000000, 0.001000) is too thin for a box; it has no shape"),
      1);
  EXPECT_EQ(log.Count("CircleCollider2D on 'dot': radius 0.000000 makes no circle; it has no shape"), 1);
}

TEST_F(PhysicsShapeTest, ShapesFollowTheirObjectsScaleAndOffset) {
  GameObject* o = world.CreateGameObject("blob");
  o->transform.localScale = {2, 3};
  auto* circle = o->AddComponent<CircleCollider2D>();  // radius 0.5 → 1.5
  circle->SetOffset({1, 0});                           // → centre at x = 2
  // A circle stays round under uneven scale and takes the larger axis: 0.5 × 3 = 1.5, so a point
  // 1.4 above the centre is inside. The offset follows its own axis, 1 × 2 = 2, which leaves (0,
  // 0) outside.
  EXPECT_TRUE(circle->OverlapPoint({2, 1.4f}));
  EXPECT_FALSE(circle->OverlapPoint({0, 0}));
  o->transform.localScale = {1, 1};  // picked up before the next step
  world.Frame();
  EXPECT_FALSE(circle->OverlapPoint({2, 1.4f}));
  // At scale 1 the centre is back at (1, 0) with radius 0.5, so 0.4 above it is inside.
  EXPECT_TRUE(circle->OverlapPoint({1, 0.4f}));
}

}  // namespace
}  // namespace engine::test
