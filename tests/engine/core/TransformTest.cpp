// Transform math through parents with rotation and scale, checked against poses worked out by hand:
// world position and rotation, point round trips between spaces, and reparenting with and without
// keeping the world pose.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

namespace engine::test {
namespace {

constexpr float kTolerance = 1e-4f;  // world units or degrees

#define EXPECT_VEC2_NEAR(actual, ex, ey) \
  do {                                   \
    Vec2 v_ = (actual);                  \
    EXPECT_NEAR(v_.x, (ex), kTolerance); \
    EXPECT_NEAR(v_.y, (ey), kTolerance); \
  } while (0)

class TransformTest : public ::testing::Test {
 protected:
  // A parent at (10, 5) turned 90° and doubled, a child one unit along its x axis turned 30°, and a
  // grandchild one unit along the child's y axis.
  TransformTest() {
    parent->transform.localPosition = {10, 5};
    parent->transform.localRotation = 90;
    parent->transform.localScale = {2, 2};
    child->transform.localPosition = {1, 0};
    child->transform.localRotation = 30;
    grandchild->transform.localPosition = {0, 1};
  }
  World world;
  GameObject* parent = world.CreateGameObject("Parent");
  GameObject* child = world.CreateGameObject("Child", parent);
  GameObject* grandchild = world.CreateGameObject("Grandchild", child);
};

TEST_F(TransformTest, WorldPoseComposesThroughRotatedAndScaledParents) {
  // (1, 0) doubled is (2, 0); turned 90° it is (0, 2); moved by (10, 5) it is (10, 7).
  EXPECT_VEC2_NEAR(child->transform.position(), 10, 7);
  EXPECT_NEAR(child->transform.rotation(), 120, kTolerance);
  // (0, 1) turned 30° is (-0.5, 0.866); plus (1, 0), doubled, turned 90°, moved: (10 - 1.732, 5 + 1).
  EXPECT_VEC2_NEAR(grandchild->transform.position(), 10 - std::sqrt(3.0f), 6);
  EXPECT_NEAR(grandchild->transform.rotation(), 120, kTolerance);
  EXPECT_VEC2_NEAR(grandchild->transform.lossyScale(), 2, 2);
}

TEST_F(TransformTest, NonUniformScaleAppliesBeforeTheParentsRotation) {
  parent->transform.localPosition = {0, 0};
  parent->transform.localScale = {2, 3};
  child->transform.localPosition = {1, 1};
  // (1, 1) scaled is (2, 3); turned 90° it is (-3, 2).
  EXPECT_VEC2_NEAR(child->transform.position(), -3, 2);
}

TEST_F(TransformTest, WorldSettersLandExactlyWhereAsked) {
  grandchild->transform.SetPosition({-4, 2.5f});
  grandchild->transform.SetRotation(-45);
  EXPECT_VEC2_NEAR(grandchild->transform.position(), -4, 2.5f);
  EXPECT_NEAR(grandchild->transform.rotation(), -45, kTolerance);
  EXPECT_NEAR(grandchild->transform.localRotation, -165, kTolerance);
}

TEST_F(TransformTest, PointsSurviveARoundTripBetweenLocalAndWorldSpace) {
  parent->transform.localScale = {2, 0.5f};  // non-uniform, to catch a wrong order of operations
  grandchild->transform.localRotation = -70;
  grandchild->transform.localScale = {1.5f, 3};
  const Vec2 points[] = {{0, 0}, {1, 0}, {0, 1}, {-3.5f, 2.25f}, {100, -40}};
  for (const Transform* t : {&parent->transform, &child->transform, &grandchild->transform}) {
    for (Vec2 p : points) {
      SCOPED_TRACE(t->gameObject().name + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
      EXPECT_VEC2_NEAR(t->InverseTransformPoint(t->TransformPoint(p)), p.x, p.y);
      EXPECT_VEC2_NEAR(t->TransformPoint(t->InverseTransformPoint(p)), p.x, p.y);
    }
  }
  // An object's own origin is its world position.
  Vec2 origin = grandchild->transform.TransformPoint({0, 0});
  EXPECT_VEC2_NEAR(origin, grandchild->transform.position().x, grandchild->transform.position().y);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseWhenAsked) {
  GameObject* box = world.CreateGameObject("Box");
  box->transform.localPosition = {3, 4};
  box->transform.localRotation = 10;

  box->SetParent(parent, true);

  EXPECT_EQ(box->parent(), parent);
  EXPECT_VEC2_NEAR(box->transform.position(), 3, 4);
  EXPECT_NEAR(box->transform.rotation(), 10, kTolerance);
  // (3, 4) - (10, 5) = (-7, -1); turned back 90° it is (-1, 7); halved: (-0.5, 3.5).
  EXPECT_VEC2_NEAR(box->transform.localPosition, -0.5f, 3.5f);
  EXPECT_NEAR(box->transform.localRotation, -80, kTolerance);

  box->SetParent(nullptr, true);
  EXPECT_EQ(box->parent(), nullptr);
  EXPECT_VEC2_NEAR(box->transform.position(), 3, 4);
  EXPECT_VEC2_NEAR(box->transform.localPosition, 3, 4);
}

TEST_F(TransformTest, SetParentWithoutKeepingTheWorldPoseKeepsTheLocalOne) {
  GameObject* box = world.CreateGameObject("Box");
  box->transform.localPosition = {3, 4};
  box->transform.localRotation = 10;

  box->SetParent(parent, false);

  EXPECT_VEC2_NEAR(box->transform.localPosition, 3, 4);
  // (3, 4) doubled is (6, 8); turned 90° it is (-8, 6); moved by (10, 5): (2, 11).
  EXPECT_VEC2_NEAR(box->transform.position(), 2, 11);
  EXPECT_NEAR(box->transform.rotation(), 100, kTolerance);
  ASSERT_EQ(parent->children().size(), 2u);
  EXPECT_EQ(parent->children().back().get(), box);
  EXPECT_EQ(parent->transform.childCount(), 2);
}

TEST_F(TransformTest, MovingAChildBetweenParentsUpdatesBothChildLists) {
  GameObject* other = world.CreateGameObject("Other");
  grandchild->SetParent(other);
  EXPECT_TRUE(child->children().empty());
  ASSERT_EQ(other->children().size(), 1u);
  EXPECT_EQ(&other->transform.GetChild(0), &grandchild->transform);
  EXPECT_EQ(grandchild->transform.parent(), &other->transform);
  EXPECT_EQ(other->FindChild("Grandchild"), grandchild);
  EXPECT_EQ(child->FindChild("Grandchild"), nullptr);
}

}  // namespace
}  // namespace engine::test
