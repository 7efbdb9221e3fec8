// Rigid bodies on Box2D: resting contact, exact mass whatever the colliders, the drag and impulse
// mappings, body types, transforms moved by game code, and bodies that come and go under colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using PhysicsBodyTest = PhysicsFixture;

TEST_F(PhysicsBodyTest, ABallSettlesOnABoxAndItsTransformFollows) {
  Ground(0);
  GameObject* ball = Ball({0, 3});
  // The ball has 2.5 units to drop, from y = 3 to its radius of 0.5 above the ground, so the 3 s
  // leave time both to land and to lose its bounce before the speed is checked.
  world.Frames(150);  // 3 s
  auto* rb = ball->GetComponent<Rigidbody2D>();
  // Radius 0.5 on the box's top, plus Box2D's polygon skin (0.01) minus its allowed overlap (0.005).
  EXPECT_NEAR(rb->position().y, 0.505f, 0.003f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-3f);
  // Compared exactly: the transform must carry the very position the body reports, not a rounded
  // or one-frame-old copy.
  EXPECT_EQ(ball->transform.position(), rb->position());
}

// How a node gets its body and collider in any order, with its mass set before or after.
struct MassCase {
  const char* name;
  bool bodyFirst;
  // Sets the mass inside addBody as well, so with bodyFirst the body already has its mass when the
  // circle arrives.
  bool massBeforeCollider;
  // The circle is switched off as soon as it is added and on again after the last SetMass, so its
  // fixture joins a body whose mass is already fixed.
  bool colliderEnabledLater;
  bool addBox;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure, where it would otherwise dump the struct's raw bytes.
void PrintTo(const MassCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PhysicsExactMassTest : public PhysicsFixture, public ::testing::WithParamInterface<MassCase> {};

TEST_P(PhysicsExactMassTest, MassStaysExactlyWhatWasSet) {
  const MassCase& c = GetParam();
  GameObject* node = world.CreateGameObject("point");
  Rigidbody2D* rb = nullptr;
  CircleCollider2D* circle = nullptr;
  auto addBody = [&] {
    rb = node->AddComponent<Rigidbody2D>();
    if (c.massBeforeCollider) rb->SetMass(0.5f);
  };
  auto addCircle = [&] {
    circle = node->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.08f);
    if (c.colliderEnabledLater) circle->SetEnabled(false);
  };
  if (c.bodyFirst) {
    addBody();
    addCircle();
  } else {
    addCircle();
    addBody();
  }
  // Runs in each order, after both components exist. What follows it (enabling the circle, adding
  // a box) therefore tests whether a later collider disturbs a mass already set.
  rb->SetMass(0.5f);
  // Box2D recomputes a body's mass from its fixtures' densities when a fixture with density is
  // created, so the set mass has to be put back after this step and the next.
  if (c.colliderEnabledLater) circle->SetEnabled(true);
  if (c.addBox) node->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.1f});
  ASSERT_EQ(static_cast<int>(circle->fixtures().size()), 1);
  // Exact equality on purpose: 0.5 has an exact float value, while a mass rebuilt as density times
  // the circle's area (about 0.0201) could miss it by a rounding error.
  EXPECT_EQ(rb->body()->GetMass(), 0.5f);
  // Box2D treats zero rotational inertia as a body that cannot be turned by torque, so overriding
  // the mass must still leave a positive inertia.
  EXPECT_GT(rb->body()->GetInertia(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Orders, PhysicsExactMassTest,
                         ::testing::Values(MassCase{"BodyFirst", true, false, false, false},
                                           MassCase{"ColliderFirst", false, false, false, false},
                                           MassCase{"MassBeforeCollider", true, true, false, false},
                                           MassCase{"ColliderEnabledLater", false, true, true, false},
                                           MassCase{"SecondColliderAdded", true, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodyTest, ABodyWithOnlyAnEdgeStillHasItsMassAndFalls) {
  GameObject* o = world.CreateGameObject("outline");
  o->AddComponent<EdgeCollider2D>();
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetMass(2);
  EXPECT_EQ(rb->body()->GetMass(), 2.0f);  // Box2D alone gives an edge-only body no mass: it would hang
  world.Frames(10);
  EXPECT_LT(rb->position().y, -0.1f);
}

TEST_F(PhysicsBodyTest, DragAndAngularDragDampAsBox2DDampingPerStep) {
  // Without gravity the damping factor is the sole influence on the velocities compared below.
  physics().SetGravity({0, 0});
  auto* rb = Ball({0, 0})->GetComponent<Rigidbody2D>();
  rb->SetDrag(0.5f);
  rb->SetAngularDrag(10);
  rb->SetVelocity({1, 0});
  rb->SetAngularVelocity(90);
  world.Frame();
  // Box2D divides by 1 + step × damping: 1 / 1.01 ≈ 0.9901 here, and 90 / 1.2 = 75 for the spin.
  // The formula depends on the 0.02 s step, so a different step changes both results.
  EXPECT_NEAR(rb->velocity().x, 1.0f / (1.0f + 0.02f * 0.5f), 1e-6f);
  EXPECT_NEAR(rb->angularVelocity(), 90.0f / (1.0f + 0.02f * 10.0f), 1e-4f);
}

TEST_F(PhysicsBodyTest, AnImpulseChangesVelocityAtOnceByImpulseOverMassAndWakesTheBody) {
  auto* rb = Ball({0, 0}, 0.08f)->GetComponent<Rigidbody2D>();
  rb->SetMass(0.5f);
  rb->SetGravityScale(0);
  rb->Sleep();
  ASSERT_TRUE(rb->IsSleeping());
  // No frame runs after this, so the velocity read below comes from the call itself: (1, -0.5) /
  // 0.5 = (2, -1). Dividing by the mass matters, since a mass of 1 would hide a missing division.
  rb->AddForce({1, -0.5f}, ForceMode2D::Impulse);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_FLOAT_EQ(rb->velocity().x, 2.0f);
  EXPECT_FLOAT_EQ(rb->velocity().y, -1.0f);
}

TEST_F(PhysicsBodyTest, AForceActsDuringOneStepOnly) {
  auto* rb = Ball({0, 0})->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetMass(2);
  rb->AddForce({10, 0});
  world.Frame();
  EXPECT_NEAR(rb->velocity().x, 10.0f / 2.0f * 0.02f, 1e-6f);
  world.Frame();
  // Still 10 / 2 × 0.02 = 0.1 after a second step; a force left in place would have doubled it to
  // 0.2.
  EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-6f);
}

TEST_F(PhysicsBodyTest, KinematicAndStaticBodiesIgnoreGravityAndForces) {
  auto* kinematic = Ball({0, 0})->GetComponent<Rigidbody2D>();
  kinematic->SetBodyType(RigidbodyType2D::Kinematic);
  kinematic->SetVelocity({1, 0});
  // Large enough that any response would show in y, which must stay at 0 while the set velocity
  // carries the body 50 × 0.02 × 1 = 1 unit along x.
  kinematic->AddForce({0, 100}, ForceMode2D::Impulse);
  auto* fixed = Ball({5, 0})->GetComponent<Rigidbody2D>();
  fixed->SetBodyType(RigidbodyType2D::Static);
  world.Frames(50);
  EXPECT_NEAR(kinematic->position().x, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(kinematic->position().y, 0.0f);
  EXPECT_EQ(fixed->position(), Vec2(5, 0));
}

TEST_F(PhysicsBodyTest, MovingTheTransformTeleportsTheBodyBeforeTheNextStep) {
  auto* rb = Ball({0, 0})->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  // Written through the transform, not the body, so the frame has to pass the new pose to Box2D
  // before stepping; otherwise the body's old pose would overwrite it.
  rb->transform().SetPosition({3, 4});
  rb->transform().SetRotation(90);
  world.Frame();
  EXPECT_EQ(rb->position(), Vec2(3, 4));
  EXPECT_NEAR(rb->rotation(), 90.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, MovePositionReachesTheTargetInOneStepAndKeepsTheVelocity) {
  auto* rb = Ball({0, 0})->GetComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  // From (1, 1) to (-4, 3) is about 5.4 units. The body's own velocity must read zero after each
  // move, although covering that distance in 0.02 s would take a speed of about 270.
  for (Vec2 target : {Vec2{1, 1}, Vec2{-4, 3}}) {  // the second beyond Box2D's 2 units per step
    rb->MovePosition(target);
    world.Frame();
    EXPECT_NEAR(rb->position().x, target.x, 1e-5f);
    EXPECT_NEAR(rb->position().y, target.y, 1e-5f);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  }
}

TEST_F(PhysicsBodyTest, AColliderJoinsABodyAddedLaterAndBecomesStaticWhenTheBodyIsRemoved) {
  GameObject* o = world.CreateGameObject("crate");
  auto* box = o->AddComponent<BoxCollider2D>();
  ASSERT_EQ(box->attachedRigidbody(), nullptr);
  auto* rb = o->AddComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  // The collider existed first, so its fixture has to move to the new body; a matching
  // attachedRigidbody alone would not prove that it did.
  EXPECT_EQ(box->fixtures().at(0)->GetBody(), rb->body());
  world.Frames(10);
  float fallen = o->transform.position().y;
  EXPECT_LT(fallen, -0.1f);

  // Takes effect without a frame: the collider must already have a fixture on a static body when
  // the next lines look.
  world.Destroy(rb);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  ASSERT_EQ(box->fixtures().size(), 1u);
  EXPECT_EQ(box->fixtures()[0]->GetBody()->GetType(), b2_staticBody);
  world.Frames(10);
  // Exact, because a static body does not move: the crate stays where it had fallen to instead of
  // dropping on or jumping back to its start.
  EXPECT_EQ(o->transform.position().y, fallen);
  EXPECT_EQ(Physics2D::OverlapPoint({0, fallen}), box);
}

TEST_F(PhysicsBodyTest, ADisabledBodyTakesItsCollidersOutOfTheSimulation) {
  GameObject* o = Ball({0, 0});
  auto* rb = o->GetComponent<Rigidbody2D>();
  auto* circle = o->GetComponent<CircleCollider2D>();
  rb->SetVelocity({1, 0});
  rb->SetEnabled(false);
  EXPECT_EQ(rb->body(), nullptr);
  EXPECT_TRUE(circle->fixtures().empty());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  // With a velocity of 1 and gravity, a body still being simulated would have moved by now.
  world.Frames(5);
  EXPECT_EQ(o->transform.position(), Vec2(0, 0));

  rb->SetEnabled(true);
  // Queried before any frame, so enabling has to rebuild the body and its fixture at once.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), circle);
  EXPECT_FLOAT_EQ(rb->velocity().x, 1.0f);  // kept while it was out
}

TEST_F(PhysicsBodyTest, AChildColliderMovesWithTheParentsBody) {
  GameObject* parent = world.CreateGameObject("cart");
  parent->transform.localRotation = 90;
  auto* rb = parent->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  GameObject* child = world.CreateGameObject("wheel", parent);
  child->transform.localPosition = {2, 0};  // world (0, 2) under the turned parent
  auto* wheel = child->AddComponent<CircleCollider2D>();
  // The child has no body of its own; its collider attaches to the one found on its parent.
  EXPECT_EQ(wheel->attachedRigidbody(), rb);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), wheel);
  // The offset (0, 2) is kept, so the wheel goes to (5, 2). Both queries run without a frame, and
  // the second shows that no fixture stayed behind.
  rb->SetPosition({5, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({5, 2}), wheel);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr);
}

}  // namespace
}  // namespace engine::test
