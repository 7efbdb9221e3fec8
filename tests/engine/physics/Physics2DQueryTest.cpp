// Ray casts and point queries: the closest hit, layer masks, triggers, rays that start inside a
// collider (also with no direction), rays of no length, unbounded rays, edges (which contain no
// points), and colliders moved by their transforms since the last step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Scene shared by the query tests: one collider per layer, so a mask can drop exactly one of them,
// and no Rigidbody2D anywhere. The constructor steps no frame, so the ray cases below query
// colliders that have not been through a physics step. The objects lie on four sides of the
// origin, and a ray cast from there along an axis meets at most one of them.
class Physics2DQueryTest : public PhysicsFixture {
 protected:
  Physics2DQueryTest() {
    Named("Wall", 8, {5, 0})->AddComponent<BoxCollider2D>();  // x from 4.5 to 5.5
    // With its default radius the circle's lowest point is at y = 4.5, the distance TriggersAreHit
    // expects.
    auto* sensor = Named("Sensor", 9, {0, 5})->AddComponent<CircleCollider2D>();
    sensor->SetIsTrigger(true);
    Named("Line", 10, {0, 0})->AddComponent<EdgeCollider2D>()->SetPoints({{-5, -1}, {-5, 1}});
    // The default mask leaves this layer out, so the two IgnoreRaycast cases differ in nothing but
    // their mask and outcome. The box's top face is at y = -4.5.
    Named("Hidden", Physics2D::kIgnoreRaycastLayer, {0, -5})->AddComponent<BoxCollider2D>();
  }
  // Uses the tag as the object's name too. The tests tell hits apart by tag, so each object needs
  // its own.
  GameObject* Named(const char* tag, int layer, Vec2 at) {
    GameObject* o = world.CreateGameObject(tag);
    o->tag = tag;
    o->layer = layer;
    o->transform.localPosition = at;
    return o;
  }
};

// When `hit` names no collider, the test returns early and ignores `hitDistance` and `normal`.
struct RayCase {
  const char* name;
  Vec2 origin, direction;
  float distance;
  int mask;
  const char* hit;  // tag of the collider hit, "" for none
  float hitDistance;
  Vec2 normal;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class PhysicsRaycastTest : public Physics2DQueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycastTest, Raycast) {
  const RayCase& c = GetParam();
  RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
  if (*c.hit == '\0') {
    // The streamed text is evaluated just when the expectation fails, so `hit.collider` is not
    // touched on a proper miss.
    EXPECT_FALSE(hit) << "hit " << hit.collider->tag();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->tag(), c.hit);
  EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f);
  // The expected point is found from the normalized direction: {7, 0} with a hit distance of 4.5
  // gives x = 4.5, not 31.5. For a ray that starts inside, the distance is 0 and the point is the
  // origin of the ray.
  EXPECT_NEAR(hit.point.x, c.origin.x + c.direction.Normalized().x * c.hitDistance, 1e-4f);
  EXPECT_NEAR(hit.point.y, c.origin.y + c.direction.Normalized().y * c.hitDistance, 1e-4f);
  EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
  // The fraction is relative to the requested distance, 4.5 / 10 = 0.45 for the wall. An unbounded
  // ray has no such ratio to compare, and a distance of 0 doesn't get here because its case
  // expects a miss.
  if (std::isfinite(c.distance)) {
    EXPECT_NEAR(hit.fraction, c.hitDistance / c.distance, 1e-5f);
  }
}

constexpr int kAll = Physics2D::kAllLayers;
constexpr int kDefault = Physics2D::kDefaultRaycastLayers;

// The mask ~(1 << 8) has each bit set except the wall's. Starts inside a collider expect distance
// 0 and a normal opposite to the direction, or a zero normal when there is no direction. Misses
// points between the sensor and the wall: at x = 4.5 it is already at y = 6, above the wall's top
// at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRaycastTest,
    ::testing::Values(
        RayCase{"HitsTheClosestFace", {0, 0}, {1, 0}, 10, kAll, "Wall", 4.5f, {-1, 0}},
        RayCase{"DirectionLengthDoesNotMatter", {0, 0}, {7, 0}, 10, kAll, "Wall", 4.5f, {-1, 0}},
        RayCase{"StopsShortOfTheWall", {0, 0}, {1, 0}, 4, kAll, "", 0, {}},
        RayCase{"Misses", {0, 0}, {0.6f, 0.8f}, 10, kAll, "", 0, {}},
        RayCase{"MaskLeavesTheWallOut", {0, 0}, {1, 0}, 10, ~(1 << 8), "", 0, {}},
        RayCase{"UnboundedDistance", {0, 0}, {1, 0}, kInf, kAll, "Wall", 4.5f, {-1, 0}},
        RayCase{"StartsInside", {5, 0.2f}, {1, 0}, 10, kAll, "Wall", 0, {-1, 0}},
        RayCase{"StartsInsideWithZeroDirection", {5, 0}, {0, 0}, 10, kAll, "Wall", 0, {0, 0}},
        RayCase{"ZeroDirectionOutsideEverything", {0, 0}, {0, 0}, 10, kAll, "", 0, {}},
        RayCase{"StartsInsideTheMaskedOutWall", {5, 0}, {1, 0}, 10, ~(1 << 8), "", 0, {}},
        RayCase{"ZeroLengthInside", {5, 0}, {1, 0}, 0, kAll, "", 0, {}},
        RayCase{"NegativeLength", {0, 0}, {1, 0}, -1, kAll, "", 0, {}},
        RayCase{"NaNLength", {0, 0}, {1, 0}, std::nanf(""), kAll, "", 0, {}},
        RayCase{"VanishingLength", {0, 0}, {1, 0}, 1e-30f, kAll, "", 0, {}},  // Box2D aborts on it
        RayCase{"TriggersAreHit", {0, 0}, {0, 1}, 10, kAll, "Sensor", 4.5f, {0, -1}},
        RayCase{"StartsInsideATrigger", {0, 5}, {0, 0}, 10, kAll, "Sensor", 0, {0, 0}},
        RayCase{"EdgesAreHit", {0, 0}, {-1, 0}, 10, kAll, "Line", 5, {1, 0}},
        RayCase{"EdgesAreHitFromEitherSide", {-8, 0}, {1, 0}, 10, kAll, "Line", 3, {-1, 0}},
        RayCase{"EdgesContainNoPoint", {-5, 0}, {0, 0}, 10, kAll, "", 0, {}},
        RayCase{"IgnoreRaycastIsLeftOutByDefault", {0, 0}, {0, -1}, 10, kDefault, "", 0, {}},
        RayCase{"IgnoreRaycastIsHitWhenAsked", {0, 0}, {0, -1}, 10, kAll, "Hidden", 4.5f, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DQueryTest, TriggersCanBeLeftOutOfQueries) {
  // The flag belongs to this test's own world, so it needs no resetting. The same ray and the same
  // point find the sensor in the cases above.
  physics().queriesHitTriggers = false;
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 10, Physics2D::kAllLayers));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 5}, Physics2D::kAllLayers), nullptr);
}

TEST_F(Physics2DQueryTest, OverlapPointFindsContainingCollidersOnTheMask) {
  EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0.5f})->tag(), "Wall");  // the boundary counts
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}, ~(1 << 8)), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}, Physics2D::kAllLayers), nullptr);  // on the edge
  EXPECT_EQ(Physics2D::OverlapPoint({2, 2}), nullptr);
}

// The box has no Rigidbody2D and is moved after the last frame, so a query has to take up the new
// transform itself.
TEST_F(Physics2DQueryTest, QueriesSeeACollidersTransformMovedSinceTheLastStep) {
  world.Frame();
  GameObject* wall = world.CreateGameObject("Mover");
  wall->tag = "Mover";
  wall->AddComponent<BoxCollider2D>();
  world.Frame();
  wall->transform.localPosition = {0, 10};
  EXPECT_EQ(Physics2D::OverlapPoint({0, 10})->tag(), "Mover");
  // The old place must be empty too; a query that added the new position but kept the stale one
  // would fail here.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  RaycastHit2D hit = Physics2D::Raycast({0, 8}, {0, 1}, 5);
  ASSERT_TRUE(hit);
  // The box's lower face is at 10 - 0.5 = 9.5, which is 1.5 above the ray's start.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

// A plain TEST, so no fixture keeps a World alive. The static queries take no world argument and
// must cope with finding none.
TEST(Physics2DWithoutWorldTest, QueriesWithoutAWorldHitNothing) {
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

}  // namespace
}  // namespace engine::test
