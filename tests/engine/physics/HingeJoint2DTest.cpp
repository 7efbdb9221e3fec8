// Hinge joints as the rope uses them: made relaxed from the creation pose, with the connected
// body as Box2D's bodyA and limits on own − connected rotation; SetConnectedAnchor rebuilding
// the joint; and joints whose bodies are late or destroyed.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class PhysicsHingeTest : public PhysicsFixture {
 protected:
  // A rope node as the game makes one: collider, weightless body, then a hinge to `previous`
  // configured automatically when the connected body is set, then switched to manual.
  HingeJoint2D* Node(Vec2 at, Rigidbody2D* previous, JointAngleLimits2D limits = {-45, 45}) {
    GameObject* o = world.CreateGameObject("point");
    o->transform.localPosition = at;
    o->AddComponent<CircleCollider2D>()->SetRadius(0.08f);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(0.5f);
    rb->SetDrag(0.5f);
    rb->SetAngularDrag(10);
    auto* joint = o->AddComponent<HingeJoint2D>();
    joint->SetConnectedBody(previous);
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetUseLimits(true);
    joint->SetLimits(limits);
    return joint;
  }
  Rigidbody2D* Anchor(Vec2 at, float rotation = 0) {
    GameObject* o = world.CreateGameObject("start");
    o->transform.localPosition = at;
    o->transform.localRotation = rotation;
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Static);
    return rb;
  }
  static Rigidbody2D* Body(HingeJoint2D* j) { return j->gameObject()->GetComponent<Rigidbody2D>(); }
};

TEST_F(PhysicsHingeTest, AutoConfigurationStartsRelaxedAtTheCreationOffset) {
  Rigidbody2D* start = Anchor({1, 1}, 30);
  HingeJoint2D* joint = Node({1.25f, 1}, start);
  // The node's creation position in the previous body's (turned) frame.
  Vec2 expected = Vec2{0.25f, 0}.Rotated(-30);
  EXPECT_NEAR(joint->connectedAnchor().x, expected.x, 1e-6f);
  EXPECT_NEAR(joint->connectedAnchor().y, expected.y, 1e-6f);
  EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
  EXPECT_NEAR(joint->referenceAngle(), -30.0f, 1e-4f);
  world.Frames(5);
  EXPECT_NEAR(Body(joint)->position().x, 1.25f, 1e-5f);
  EXPECT_NEAR(Body(joint)->position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(joint->jointAngle(), 0.0f, 1e-3f);
}

TEST_F(PhysicsHingeTest, TheConnectedBodyIsBodyAAndLimitsBoundOwnMinusConnectedRotation) {
  Rigidbody2D* start = Anchor({0, 0});
  HingeJoint2D* joint = Node({0.25f, 0}, start, {-10, 30});
  ASSERT_NE(joint->joint(), nullptr);
  EXPECT_EQ(joint->joint()->GetBodyA(), start->body());
  EXPECT_EQ(joint->joint()->GetBodyB(), Body(joint)->body());
  Body(joint)->SetAngularDrag(0);

  // Spun counter-clockwise, the node stops at +30°; clockwise at −10°.
  struct Spin {
    float degreesPerSecond, expectedAngle;
  };
  for (Spin spin : {Spin{720, 30}, Spin{-720, -10}}) {
    for (int i = 0; i < 30; ++i) {
      Body(joint)->SetAngularVelocity(spin.degreesPerSecond);
      world.Frame();
    }
    EXPECT_NEAR(joint->jointAngle(), spin.expectedAngle, 2.0f) << spin.degreesPerSecond;
    EXPECT_NEAR(Body(joint)->rotation(), spin.expectedAngle, 2.0f) << spin.degreesPerSecond;
  }
}

TEST_F(PhysicsHingeTest, SetConnectedAnchorRebuildsTheJointAndPullsThePairTogether) {
  Rigidbody2D* start = Anchor({0, 0});
  HingeJoint2D* joint = Node({0.25f, 0}, start);
  float reference = joint->referenceAngle();
  joint->SetConnectedAnchor({0, 0});
  EXPECT_NE(joint->joint(), nullptr);
  EXPECT_EQ(joint->connectedAnchor(), Vec2(0, 0));
  EXPECT_EQ(joint->joint()->GetLocalAnchorA(), b2Vec2(0, 0));
  EXPECT_EQ(joint->referenceAngle(), reference);
  EXPECT_EQ(physics().box2d().GetJointCount(), 1);  // the old one is gone
  world.Frames(50);
  EXPECT_LT(Vec2::Distance(Body(joint)->position(), start->position()), 0.01f);
}

// With a pull limit a far rest offset is reached a limited step per change of an anchor: the
// Box2D anchor lies that far from where the node is, while connectedAnchor reads as set.
TEST_F(PhysicsHingeTest, ALimitedPullMovesTheNodeAtMostThatFarPerChangeOfTheAnchor) {
  Rigidbody2D* start = Anchor({0, 0});
  HingeJoint2D* joint = Node({0.25f, 0}, start);
  joint->SetMaxAnchorPull(0.03f);
  joint->SetConnectedAnchor({0, 0});
  EXPECT_EQ(joint->connectedAnchor(), Vec2(0, 0));
  EXPECT_NEAR(joint->joint()->GetLocalAnchorA().x, 0.22f, 1e-5f);
  world.Frames(30);
  EXPECT_NEAR(Body(joint)->position().x, 0.22f, 0.005f);  // held there until the next change
  joint->SetConnectedAnchor({0, 0});
  world.Frames(30);
  EXPECT_NEAR(Body(joint)->position().x, 0.19f, 0.005f);
  // Within the limit the anchor is the one set.
  joint->SetMaxAnchorPull(1);
  joint->SetConnectedAnchor({0, 0});
  EXPECT_EQ(joint->joint()->GetLocalAnchorA(), b2Vec2(0, 0));
  world.Frames(50);
  EXPECT_LT(Vec2::Distance(Body(joint)->position(), start->position()), 0.01f);
}

TEST_F(PhysicsHingeTest, AChainOfNodesKeepsItsShapeWhenNothingPullsIt) {
  Rigidbody2D* previous = Anchor({0, 0});
  std::vector<HingeJoint2D*> nodes;
  for (int i = 1; i <= 20; ++i) {
    nodes.push_back(Node({0.25f * i, 0.1f * (i % 2)}, previous));
    previous = Body(nodes.back());
  }
  world.Frames(25);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_NEAR(Body(nodes[i - 1])->position().x, 0.25f * i, 1e-4f);
    EXPECT_NEAR(Body(nodes[i - 1])->position().y, 0.1f * (i % 2), 1e-4f);
  }
}

TEST_F(PhysicsHingeTest, AHingeWithoutConnectedBodyHoldsItsObjectAtTheWorldPoint) {
  GameObject* o = Ball({2, 3});
  auto* joint = o->AddComponent<HingeJoint2D>();
  joint->SetAnchor({0.5f, 0});
  EXPECT_EQ(joint->connectedAnchor(), Vec2(2.5f, 3));  // world space: the anchor's point now
  world.Frames(100);
  // It swings under the pin at (2.5, 3): half a unit away from it.
  EXPECT_NEAR(Vec2::Distance(o->GetComponent<Rigidbody2D>()->position(), {2.5f, 3}), 0.5f, 0.01f);
  EXPECT_LT(o->GetComponent<Rigidbody2D>()->position().y, 2.9f);
}

TEST_F(PhysicsHingeTest, AJointWaitsForABodyThatIsNotSimulatedYet) {
  GameObject* late = world.CreateGameObject("late");
  late->SetActive(false);
  auto* lateBody = late->AddComponent<Rigidbody2D>();
  lateBody->SetGravityScale(0);
  HingeJoint2D* joint = Node({0.25f, 0}, lateBody);
  EXPECT_EQ(joint->joint(), nullptr);
  late->SetActive(true);
  ASSERT_NE(joint->joint(), nullptr);
  EXPECT_EQ(joint->joint()->GetBodyA(), lateBody->body());
}

TEST_F(PhysicsHingeTest, DestroyingTheConnectedBodyEndsTheJointCleanly) {
  Rigidbody2D* start = Anchor({0, 0});
  HingeJoint2D* first = Node({0.25f, 0}, start);
  HingeJoint2D* second = Node({0.5f, 0}, Body(first));
  world.Destroy(first->gameObject());  // Box2D deletes both joints of its body
  EXPECT_EQ(second->joint(), nullptr);
  EXPECT_EQ(physics().box2d().GetJointCount(), 0);
  world.Frames(5);
  EXPECT_EQ(second->joint(), nullptr);
  second->SetConnectedBody(start);
  EXPECT_NE(second->joint(), nullptr);
  world.Destroy(start->gameObject());
  world.Destroy(second->gameObject());
  world.Frames(2);
  EXPECT_EQ(physics().box2d().GetJointCount(), 0);
  EXPECT_EQ(physics().box2d().GetBodyCount(), 1);  // the world's own anchor for unconnected hinges
}

}  // namespace
}  // namespace engine::test
