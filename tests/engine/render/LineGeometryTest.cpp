// The line renderer's strip: vertices, widths and colours at the ends, joins without gaps on any
// turn, round caps, texture coordinates for each texture mode, and local-space points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

namespace engine::test {
namespace {

constexpr float kPi = 3.14159265358979f;

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
  bool neg = d1 < -1e-7f || d2 < -1e-7f || d3<-1e-7f, pos = d1> 1e-7f || d2 > 1e-7f || d3 > 1e-7f;
  return !(neg && pos);
}

bool Covered(const Mesh& mesh, Vec2 p) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    if (InTriangle(p, mesh.vertices[mesh.indices[i]].position, mesh.vertices[mesh.indices[i + 1]].position,
                   mesh.vertices[mesh.indices[i + 2]].position))
      return true;
  return false;
}

class LineGeometryTest : public ::testing::Test {
 protected:
  LineGeometryTest() { line = world.CreateGameObject("Line")->AddComponent<LineRenderer>(); }
  Mesh Build() {
    Mesh m;
    line->BuildMesh(line->materials.empty() ? Material() : line->materials.front(), m);
    return m;
  }
  World world;
  LineRenderer* line;
};

TEST_F(LineGeometryTest, StraightLineHasTwoVerticesPerPointWithEndWidthsAndColours) {
  line->SetPositions({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  line->startWidth = 0.4f;
  line->endWidth = 0.1f;
  line->colorGradient = Gradient::TwoColor(Color(1, 0, 0), Color(0, 0, 1));
  Mesh m = Build();
  ASSERT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(m.triangleCount(), 6);
  EXPECT_NEAR(Vec2::Distance(m.vertices[0].position, m.vertices[1].position), 0.4f, 1e-5);
  EXPECT_NEAR(Vec2::Distance(m.vertices[6].position, m.vertices[7].position), 0.1f, 1e-5);
  EXPECT_EQ(m.vertices[0].color, Color(1, 0, 0));
  EXPECT_EQ(m.vertices[7].color, Color(0, 0, 1));
  // A third of the way along: a third of each.
  EXPECT_NEAR(m.vertices[2].color.r, 2 / 3.0f, 1e-5);
  EXPECT_NEAR(Vec2::Distance(m.vertices[2].position, m.vertices[3].position), 0.3f, 1e-5);
}

TEST_F(LineGeometryTest, WidthCurveOverridesStartAndEndWidths) {
  line->SetPositions({{0, 0}, {1, 0}, {2, 0}});
  line->widthCurve = Curve({{0, 1}, {0.5f, 3}, {1, 1}});
  line->widthMultiplier = 0.1f;
  Mesh m = Build();
  EXPECT_NEAR(Vec2::Distance(m.vertices[0].position, m.vertices[1].position), 0.1f, 1e-5);
  EXPECT_NEAR(Vec2::Distance(m.vertices[2].position, m.vertices[3].position), 0.3f, 1e-5);
}

TEST_F(LineGeometryTest, MaterialColourTintsTheGradient) {
  line->SetPositions({{0, 0}, {1, 0}});
  line->colorGradient = Gradient::Solid(Color(1, 1, 1, 0.5f));
  Material m;
  m.color = Color(0, 1, 0);
  line->materials = {m};
  EXPECT_EQ(Build().vertices[0].color, Color(0, 1, 0, 0.5f));
}

TEST_F(LineGeometryTest, FewerThanTwoDistinctPointsDrawNothing) {
  for (auto pts :
       {std::vector<Vec2>{}, std::vector<Vec2>{{1, 1}}, std::vector<Vec2>{{1, 1}, {1, 1}, {1, 1}}}) {
    line->SetPositions(pts);
    EXPECT_TRUE(Build().vertices.empty()) << pts.size() << " points";
  }
}

TEST_F(LineGeometryTest, RepeatedPointsDoNotBreakTheStrip) {
  line->SetPositions({{0, 0}, {1, 0}, {1, 0}, {2, 0}});
  line->startWidth = line->endWidth = 0.2f;
  Mesh m = Build();
  for (const MeshVertex& v : m.vertices) {
    EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    EXPECT_NEAR(std::fabs(v.position.y), 0.1f, 1e-5);
  }
  EXPECT_TRUE(Covered(m, {1, 0.05f}));
}

TEST_F(LineGeometryTest, RoundCapsAddVerticesAndReachHalfAWidthPastTheEnds) {
  line->SetPositions({{0, 0}, {2, 0}});
  line->startWidth = line->endWidth = 0.5f;
  line->numCapVertices = 5;
  Mesh m = Build();
  EXPECT_EQ(m.vertices.size(), 4u + 2 * (5 + 1));
  EXPECT_TRUE(Covered(m, {-0.24f, 0}));
  EXPECT_TRUE(Covered(m, {2.24f, 0}));
  EXPECT_FALSE(Covered(m, {-0.26f, 0}));
  EXPECT_FALSE(Covered(m, {2.26f, 0}));
  line->numCapVertices = 0;
  EXPECT_FALSE(Covered(Build(), {-0.05f, 0}));  // square-cut ends stop at the points
}

struct JoinCase {
  const char* name;
  float turnDegrees;
  int cornerVertices;
  float coveredRadius;  // drawn all around the corner up to this distance (half width 0.2)
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class LineJoinTest : public LineGeometryTest, public ::testing::WithParamInterface<JoinCase> {};

// Around the corner, every point within the half width is drawn (no notch on the outside; a bevel
// cuts its corner off at hw × cos(turn / 2)), and a rounded corner does not bulge past it.
TEST_P(LineJoinTest, CornerIsCoveredWithoutGaps) {
  const JoinCase& c = GetParam();
  float turn = c.turnDegrees * kPi / 180;
  Vec2 corner{2, 0};
  Vec2 out = Vec2{std::cos(turn), std::sin(turn)};
  line->SetPositions({{0, 0}, corner, corner + out * 2});
  line->startWidth = line->endWidth = 0.4f;
  line->numCornerVertices = c.cornerVertices;
  Mesh m = Build();
  for (int i = 0; i < 36; ++i) {
    float a = 2 * kPi * i / 36;
    Vec2 p = corner + Vec2{std::cos(a), std::sin(a)} * c.coveredRadius;
    EXPECT_TRUE(Covered(m, p)) << "angle " << i * 10 << "°";
  }
  if (c.cornerVertices > 0 && c.turnDegrees > 30) {
    Vec2 outward =
        (Vec2{0, -1} + Vec2{std::sin(turn), -std::cos(turn)}).Normalized();  // outside of a left turn
    EXPECT_FALSE(Covered(m, corner + outward * 0.22f));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, LineJoinTest,
    ::testing::Values(JoinCase{"Gentle10", 10, 0, 0.199f}, JoinCase{"Right90Mitre", 90, 0, 0.199f},
                      JoinCase{"Sharp150Bevel", 150, 0, 0.05f}, JoinCase{"Right90Round", 90, 4, 0.19f},
                      JoinCase{"Sharp170Round", 170, 6, 0.19f}, JoinCase{"RightTurn", -120, 4, 0.19f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineGeometryTest, DenseSineRopeStaysWithinItsWidth) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 300; ++i) {
    float x = -3 + 6.0f * i / 299;
    pts.push_back({x, std::sin(x * 2)});
  }
  line->SetPositions(pts);
  line->startWidth = line->endWidth = 0.16f;
  line->numCornerVertices = 4;
  Mesh m = Build();
  // Gentle turns are mitred: no extra vertices, and no vertex strays past the mitre of its point.
  EXPECT_EQ(m.vertices.size(), 600u);
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_LT(Vec2::Distance(m.vertices[2 * i].position, pts[i]), 0.08f * 1.05f);
    EXPECT_GT(Vec2::Distance(m.vertices[2 * i].position, pts[i]), 0.08f * 0.999f);
  }
}

// Texture coordinates of the textured pieces (4 vertices each): u at their start and end, and their
// length along the line.
struct Piece {
  float u0, u1, length;
};
std::vector<Piece> Pieces(const Mesh& m) {
  std::vector<Piece> out;
  for (size_t i = 0; i + 3 < m.vertices.size(); i += 4)
    out.push_back({m.vertices[i].uv.x, m.vertices[i + 2].uv.x,
                   Vec2::Distance(m.vertices[i].position, m.vertices[i + 2].position)});
  return out;
}

class LineTextureTest : public LineGeometryTest {
 protected:
  LineTextureTest() {
    Material rope;
    rope.pattern = MaterialPattern::Braid;
    rope.tileLength = 0.5f;
    line->materials = {rope};
    line->SetPositions({{0, 0}, {0.75f, 0}, {1, 0}, {2, 0}});  // segments of 0.75, 0.25 and 1
  }
};

TEST_F(LineTextureTest, TileRepeatsEveryTileLengthCutAtEachRepeat) {
  line->textureMode = LineTextureMode::Tile;
  std::vector<Piece> pieces = Pieces(Build());
  // 2 world units in repeats of 0.5: cuts at 0.5, 1.0, 1.5 plus the point joins at 0.75 and 1.
  ASSERT_EQ(pieces.size(), 5u);
  float along = 0;
  for (const Piece& p : pieces) {
    EXPECT_GE(p.u0, 0);
    EXPECT_LE(p.u1, 1 + 1e-5);
    EXPECT_NEAR((p.u1 - p.u0) * 0.5f, p.length, 1e-5);  // one u per half world unit
    along += p.length;
  }
  EXPECT_NEAR(along, 2, 1e-5);
  EXPECT_NEAR(pieces[1].u0, 0, 1e-5);     // the second repeat starts afresh at 0.5
  EXPECT_NEAR(pieces[1].u1, 0.5f, 1e-5);  // and runs to the point at 0.75
}

TEST_F(LineTextureTest, RepeatPerSegmentGivesEverySegmentTheWholeTexture) {
  line->textureMode = LineTextureMode::RepeatPerSegment;
  std::vector<Piece> pieces = Pieces(Build());
  ASSERT_EQ(pieces.size(), 3u);
  for (const Piece& p : pieces) {
    EXPECT_NEAR(p.u0, 0, 1e-5);
    EXPECT_NEAR(p.u1, 1, 1e-5);
  }
}

TEST_F(LineTextureTest, StretchSpreadsTheTextureOnceOverTheLength) {
  line->textureMode = LineTextureMode::Stretch;
  std::vector<Piece> pieces = Pieces(Build());
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_NEAR(pieces[0].u0, 0, 1e-5);
  EXPECT_NEAR(pieces[0].u1, 0.375f, 1e-5);
  EXPECT_NEAR(pieces[2].u1, 1, 1e-5);
}

TEST_F(LineGeometryTest, LocalSpacePointsFollowTheTransform) {
  line->gameObject()->transform.localPosition = {10, 5};
  line->gameObject()->transform.localRotation = 90;
  line->useWorldSpace = false;
  line->SetPositions({{0, 0}, {1, 0}});
  std::vector<Vec2> w = line->WorldPositions();
  EXPECT_NEAR(w[1].x, 10, 1e-5);
  EXPECT_NEAR(w[1].y, 6, 1e-5);
  line->useWorldSpace = true;
  EXPECT_EQ(line->WorldPositions()[1], Vec2(1, 0));
}

TEST_F(LineGeometryTest, PositionIndexOutsideTheCountThrows) {
  line->SetPositionCount(2);
  line->SetPosition(1, {3, 4});
  EXPECT_EQ(line->GetPosition(1), Vec2(3, 4));
  EXPECT_THROW(line->SetPosition(2, {0, 0}), std::out_of_range);
  EXPECT_THROW(line->GetPosition(-1), std::out_of_range);
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(1), Vec2(3, 4));  // kept
  EXPECT_EQ(line->GetPosition(2), Vec2(0, 0));
}

}  // namespace
}  // namespace engine::test
