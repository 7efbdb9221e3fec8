// The rope's body in the real scene: nodes trailing the stroke, the loop closed back to the anchor,
// the lists a live rope leaves for the win test, and the tightening tick (rest offsets, impulses).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/MsgBus.h"
#include "game/level/LumoMaths.h"
#include "game/rope/RopeFixture.h"
#include "game/ui/UI_InGame.h"

namespace {

using engine::Vec2;
using lasso::test::kTol;
using lasso::test::Near;

using RopeBodyTest = lasso::test::RopeFixture;

const char* const kDrawUp = "<color=yellow>Draw UP</color>";

float AngleGap(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

TEST_F(RopeBodyTest, TheChainGrowsFromItsNewestNodeLeavingAtLeastOneSpacingToTheFinger) {
  // Each step holds the finger at a point (distances from the anchor along one direction) and
  // expects the chain's nodes, also as distances from the anchor.
  struct Case {
    Vec2 direction;
    std::vector<std::pair<float, std::vector<float>>> steps;
  } cases[] = {
      {{0, 1}, {{0.6f, {0.25f}}, {0.8f, {0.25f, 0.5f}}, {0.95f, {0.25f, 0.5f}}}},
      {{0.6f, 0.8f}, {{0.45f, {}}, {0.6f, {0.25f}}}},
      // The move to 1.1 stops at 0.95; the still frame after it takes the finger and one more node.
      {{-1, 0}, {{0.45f, {}}, {1.1f, {0.25f, 0.5f}}, {1.1f, {0.25f, 0.5f, 0.75f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "toward (" << c.direction.x << ", " << c.direction.y << ")");
    Boot();
    HoldAt(kAnchor + c.direction * c.steps[0].first);  // press
    for (const auto& [finger, nodes] : c.steps) {
      SCOPED_TRACE(testing::Message() << "finger at " << finger);
      HoldAt(kAnchor + c.direction * finger);
      ASSERT_EQ(rope().listTransform.size(), 1 + nodes.size());
      for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_TRUE(Near(NodePosition(i + 1), kAnchor + c.direction * nodes[i])) << "node " << i + 1;
    }
  }
}

TEST_F(RopeBodyTest, AStrokeNodeIsAWeightlessLimitedHingeHeldAtItsCreationOffset) {
  HoldAt({1.1f, -3.4f});
  HoldAt({1.1f, -3.4f});  // three nodes to the right of the anchor
  ASSERT_EQ(rope().listTransform.size(), 4u);
  ASSERT_EQ(rope().points.size(), 3u);
  const int ropeLayer = engine::Layers::NameToLayer("Rope");
  for (size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "node " << i);
    engine::GameObject* node = rope().listTransform[i].get();
    EXPECT_EQ(node->name, "point");
    EXPECT_EQ(node->tag, "Rope");
    EXPECT_EQ(node->layer, ropeLayer);
    EXPECT_EQ(node->parent(), rope().currentLine.get());
    auto* collider = node->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->radius(), 0.08f);
    EXPECT_FALSE(collider->enabled());
    auto* body = node->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(rope().listRig[i].get(), body);
    EXPECT_EQ(body->gravityScale(), 0);
    EXPECT_FLOAT_EQ(body->mass(), 0.5f);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 10);
    auto* joint = node->GetComponent<engine::HingeJoint2D>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(rope().points[i - 1].joint.get(), joint);
    EXPECT_EQ(rope().points[i - 1].body.get(), body);
    EXPECT_EQ(rope().colliders()[i - 1].get(), collider);
    EXPECT_EQ(joint->connectedBody(), rope().listRig[i - 1].get());
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    EXPECT_TRUE(joint->useLimits());
    EXPECT_FLOAT_EQ(joint->limits().min, -45);
    EXPECT_FLOAT_EQ(joint->limits().max, 45);
    EXPECT_TRUE(Near(joint->connectedAnchor(), {0.25f, 0}));  // relaxed: where it was made
  }
  // No gravity: a still hold leaves the chain where it was made.
  world->Frames(30);
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(Near(NodePosition(i), kAnchor + Vec2{0.25f * i, 0}, 1e-3f));
}

TEST_F(RopeBodyTest, ClosingNodesRunStraightBackToTheAnchor) {
  struct Case {
    const char* name;
    std::vector<Vec2> stroke;
    int closing;
    bool lastOnAnchor;
  } cases[] = {
      {"ending 1.0 left of the anchor",
       {{1.1f, -3.4f}, {1.1f, -2.4f}, {-1.0f, -2.4f}, {-1.0f, -3.4f}},
       4,
       true},
      {"ending 1.1 up and right", {{-1.0f, -3.4f}, {-1.0f, -2.0f}, {0.66f, -2.52f}}, 4, false},
      {"ending 0.2 right of the anchor",
       {{1.1f, -3.4f}, {1.1f, -2.4f}, {0.2f, -2.4f}, {0.2f, -3.4f}},
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    for (Vec2 p : c.stroke) {
      HoldAt(p);
      HoldAt(p);
    }
    const Vec2 L = rope().listPoint.back();
    const size_t strokeNodes = rope().listTransform.size() - 1;
    const size_t jointsBefore = rope().points.size();
    engine::HingeJoint2D* lastStrokeJoint = rope().points.back().joint.get();
    engine::Rigidbody2D* lastStrokeBody = rope().listRig.back().get();
    Release();
    world->Frame();  // the loop is closed
    ASSERT_FALSE(rope().isDraw);

    const auto& chain = rope().listTransform;
    ASSERT_EQ(chain.size(), 1 + strokeNodes + c.closing + 1);
    const Vec2 w = (kAnchor - L).Normalized();
    const float along = std::atan2(w.y, w.x) * 180 / 3.14159265f;
    for (int i = 1; i <= c.closing; ++i) {
      engine::GameObject* node = chain[strokeNodes + i].get();
      EXPECT_EQ(node->name, "point-end") << i;
      EXPECT_TRUE(Near(node->transform.position(), L + w * (0.25f * i))) << i;
      EXPECT_LT(AngleGap(node->transform.rotation(), along), 0.01f) << i;
      auto* joint = node->GetComponent<engine::HingeJoint2D>();
      EXPECT_EQ(joint->connectedBody(), rope().listRig[strokeNodes + i - 1].get());
      EXPECT_TRUE(Near(joint->connectedAnchor(), {0, 0})) << "pulled onto the previous body";
    }

    engine::HingeJoint2D* endJoint = rope().endJoint();
    ASSERT_NE(endJoint, nullptr);
    EXPECT_EQ(endJoint->gameObject(), rope().start->gameObject());
    EXPECT_TRUE(Near(endJoint->connectedAnchor(), {0, 0}));
    EXPECT_TRUE(endJoint->useLimits());
    EXPECT_FLOAT_EQ(endJoint->limits().min, -45);
    EXPECT_FLOAT_EQ(endJoint->limits().max, 45);
    if (c.closing > 0) {
      EXPECT_EQ(static_cast<bool>(Near(chain[strokeNodes + c.closing]->transform.position(), kAnchor)),
                c.lastOnAnchor);
      EXPECT_EQ(rope().points.size(), jointsBefore + c.closing + 1);
      EXPECT_EQ(rope().points.back().joint.get(), endJoint);
      EXPECT_EQ(rope().points.back().body.get(), rope().listRig[strokeNodes + c.closing].get());
      EXPECT_EQ(endJoint->connectedBody(), rope().points.back().body.get());
    } else {
      EXPECT_EQ(endJoint->connectedBody(), lastStrokeBody);
      EXPECT_EQ(rope().points.size(), jointsBefore);  // no extra RopePoint
      EXPECT_EQ(rope().points.back().joint.get(), lastStrokeJoint);
    }
  }
}

TEST_F(RopeBodyTest, ALiveLoopListsTheChainFromAnchorToAnchorAndItsOutlineFollowsTheNodes) {
  DrawLoop();
  const auto& chain = rope().listTransform;
  const auto& rig = rope().listRig;
  const auto& points = rope().points;
  engine::GameObject* start = rope().start->gameObject();

  // Right after closing, the outline is the stroke plus the anchor.
  ASSERT_FALSE(rope().listPoint.empty());
  EXPECT_TRUE(Near(rope().listPoint.back(), kAnchor));
  EXPECT_TRUE(Near(rope().listPoint[rope().listPoint.size() - 2], {-1.0f, -3.4f}));
  EXPECT_TRUE(rope().edgeCollider->enabled());
  EXPECT_EQ(rope().edgeCollider->points(), rope().listPoint);

  ASSERT_GE(chain.size(), 8u);
  ASSERT_EQ(rig.size(), chain.size());
  ASSERT_EQ(points.size(), chain.size() - 1);  // every node's joint plus the anchor's
  EXPECT_EQ(chain.front().get(), start);
  EXPECT_EQ(chain.back().get(), start);
  EXPECT_EQ(rig.front().get(), rope().start.get());
  EXPECT_EQ(rig.back().get(), rope().start.get());
  size_t closing = 0;
  for (size_t i = 1; i + 1 < chain.size(); ++i) {
    EXPECT_EQ(rig[i].get(), chain[i]->GetComponent<engine::Rigidbody2D>()) << i;
    EXPECT_EQ(points[i - 1].joint.get(), chain[i]->GetComponent<engine::HingeJoint2D>()) << i;
    EXPECT_EQ(points[i - 1].body.get(), rig[i].get()) << i;
    // Stroke nodes first, then the closing ones.
    if (chain[i]->name == "point-end")
      ++closing;
    else
      EXPECT_EQ(closing, 0u) << "stroke node " << i << " after a closing node";
  }
  EXPECT_EQ(closing, 4u);
  EXPECT_EQ(points.back().joint.get(), rope().endJoint());
  EXPECT_EQ(points.back().body.get(), rig[rig.size() - 2].get());
  EXPECT_EQ(rope().colliders().size(), chain.size() - 2);
  const std::vector<Vec2> closedAt = rope().edgeCollider->points();

  // From the next frame on, the outline is the chain's positions, closed at the anchor, and the line
  // runs where the chain is drawn (between its last two physics steps).
  world->Frames(10);
  const auto& outline = rope().listPoint;
  ASSERT_EQ(outline.size(), chain.size());
  auto& line = *rope().currentLineRenderer;
  ASSERT_EQ(line.positionCount(), static_cast<int>(chain.size()));
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_TRUE(Near(outline[i], chain[i]->transform.position(), 1e-6f)) << i;
    EXPECT_TRUE(Near(line.GetPosition(static_cast<int>(i)), rig[i]->InterpolatedPosition(), 1e-6f)) << i;
  }
  EXPECT_TRUE(Near(outline.front(), kAnchor));
  EXPECT_TRUE(Near(outline.back(), kAnchor));
  // The edge collider keeps the loop as it closed: nothing listens to it, and moving it is not free.
  EXPECT_EQ(rope().edgeCollider->points(), closedAt);
  EXPECT_NE(closedAt, outline) << "the rope has moved since";
}

TEST_F(RopeBodyTest, RestOffsetsShrinkByOneHundredthPerTickEveryFifthOfASecond) {
  DrawLoop();
  const auto& points = rope().points;
  ASSERT_GE(points.size(), 8u);
  const float d = DragRope::AnchorFloor(static_cast<int>(rope().listTransform.size()));
  ASSERT_FLOAT_EQ(d, 0.02f);
  engine::HingeJoint2D* first = points.front().joint.get();  // made 0.25 right of the anchor
  ASSERT_TRUE(Near(first->connectedAnchor(), {0.25f, 0}));
  std::vector<engine::HingeJoint2D*> pulled;  // closing nodes and the anchor's joint
  for (const RopePoint& p : points)
    if (p.joint->gameObject()->name != "point") pulled.push_back(p.joint.get());
  ASSERT_EQ(pulled.size(), 5u);

  // Run until the first tick, then watch the first node's offset for five seconds.
  int frames = 0;
  while (first->connectedAnchor().x > 0.245f && frames < 30) {
    world->Frame();
    ++frames;
  }
  ASSERT_LT(frames, 30) << "no tick";
  EXPECT_TRUE(Near(first->connectedAnchor(), {0.24f, d}));
  for (auto* joint : pulled) EXPECT_TRUE(Near(joint->connectedAnchor(), {d, d})) << joint->gameObject()->name;

  std::vector<int> tickFrames = {0};
  float x = first->connectedAnchor().x;
  for (int frame = 1; frame <= 300; ++frame) {
    world->Frame();
    float now = first->connectedAnchor().x;
    if (std::abs(now - x) > 1e-4f) tickFrames.push_back(frame);
    x = now;
    if (tickFrames.size() == 22) {
      EXPECT_TRUE(Near(first->connectedAnchor(), {0.03f, d})) << "after 22 ticks";
    }
  }
  ASSERT_EQ(tickFrames.size(), 23u);  // 0.25 → 0.02, then it stays
  EXPECT_TRUE(Near(first->connectedAnchor(), {d, d}));
  for (size_t i = 1; i < tickFrames.size(); ++i) {
    int gap = tickFrames[i] - tickFrames[i - 1];
    EXPECT_TRUE(gap == 12 || gap == 13)
        << "tick " << i << " came " << gap << " frames after the previous one";
  }
  for (auto* joint : pulled) EXPECT_TRUE(Near(joint->connectedAnchor(), {d, d}));
}

TEST(AnchorFloor, FallsWithTheChainLength) {
  struct Case {
    int chainLength;
    float floor;
  } cases[] = {{3, 0.02f}, {100, 0.02f}, {101, 0.01f}, {120, 0.01f}, {300, 0.01f}, {301, 0}, {600, 0}};
  for (auto c : cases) EXPECT_EQ(DragRope::AnchorFloor(c.chainLength), c.floor) << c.chainLength;
}

TEST_F(RopeBodyTest, ALongRopeShrinksToTheFloorOfItsOwnLength) {
  // A zig-zag of about 140 chain entries.
  std::vector<Vec2> stroke = {{1.0f, -3.4f}};
  for (int row = 0; row < 6; ++row) {
    float y = -3.0f + row;
    float x0 = row % 2 ? -2.5f : 2.5f;
    stroke.push_back({x0, y});
    stroke.push_back({-x0, y});
  }
  Stroke(stroke);
  ASSERT_FALSE(rope().isDraw);
  const int length = static_cast<int>(rope().listTransform.size());
  ASSERT_GT(length, 100);
  ASSERT_LE(length, 300);
  engine::HingeJoint2D* endJoint = rope().endJoint();
  int frames = 0;
  while (endJoint->connectedAnchor().x == 0 && frames++ < 30) world->Frame();
  EXPECT_TRUE(Near(endJoint->connectedAnchor(), {0.01f, 0.01f}));
}

// Velocity change of every body of `points` over one tick, as impulse (mass × Δv).
std::vector<Vec2> ImpulsesOfOneTick(DragRope& rope) {
  std::vector<Vec2> before;
  for (const RopePoint& p : rope.points) before.push_back(p.body->velocity());
  rope.Tighten();
  std::vector<Vec2> out;
  for (size_t i = 0; i < rope.points.size(); ++i)
    out.push_back((rope.points[i].body->velocity() - before[i]) * rope.points[i].body->mass());
  return out;
}

Vec2 Capped(Vec2 v) {
  float l = v.Length();
  return l > 3 ? v * (3 / l) : v;
}

TEST_F(RopeBodyTest, InnerNodesArePushedTowardTheirNeighboursWithImpulsesOfAtMostThree) {
  DrawLoop();
  auto& points = rope().points;
  ASSERT_GE(points.size(), 8u);
  // Pull one inner node 1.0 off the line, so the pushes on it and on its neighbours are capped.
  const size_t pulled = 2;
  points[pulled].body->SetPosition(points[pulled].body->position() + Vec2{0, 1.0f});
  std::vector<Vec2> at;
  for (const RopePoint& p : points) at.push_back(p.body->position());

  std::vector<Vec2> impulses = ImpulsesOfOneTick(rope());
  EXPECT_TRUE(Near(impulses.front(), {0, 0})) << "the first entry";
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    Vec2 f1 = Capped((at[i - 1] - at[i]) * 5), f2 = Capped((at[i + 1] - at[i]) * 5);
    // The anchor's entry shares its body with the last closing node, which has no other push.
    if (i + 2 == points.size()) {
      EXPECT_EQ(points[i].body.get(), points.back().body.get());
      EXPECT_TRUE(Near(f2, {0, 0}));
    }
    EXPECT_TRUE(Near(impulses[i], f1 + f2, 1e-3f)) << "entry " << i;
  }
  // Each push on the pulled node has length 3, where the uncapped ones would exceed 5.
  Vec2 toPrev = (at[pulled - 1] - at[pulled]).Normalized(),
       toNext = (at[pulled + 1] - at[pulled]).Normalized();
  EXPECT_TRUE(Near(impulses[pulled], (toPrev + toNext) * 3, 1e-3f));
}

TEST_F(RopeBodyTest, NodeCollidersStayOffWhileDrawingAndSwitchOnATenthOfASecondAfterClosing) {
  const std::vector<Vec2> stroke = {{1.1f, -3.4f}, {1.1f, -2.4f}, {-1.0f, -2.4f}, {-1.0f, -3.4f}};
  auto anyOn = [&] {
    for (auto& c : rope().colliders())
      if (c->enabled()) return true;
    return false;
  };
  for (Vec2 p : stroke) {
    HoldAt(p);
    EXPECT_FALSE(anyOn());
    HoldAt(p);
    EXPECT_FALSE(anyOn());
  }
  Release();
  world->Frame();  // closed at this frame's time
  ASSERT_FALSE(rope().isDraw);
  ASSERT_EQ(rope().colliders().size(), rope().listTransform.size() - 2);
  EXPECT_FALSE(anyOn());
  world->Frames(5);  // 0.083 s
  EXPECT_FALSE(anyOn());
  world->Frames(2);  // 0.117 s
  for (auto& c : rope().colliders()) EXPECT_TRUE(c->enabled()) << c->gameObject()->name;
}

TEST_F(RopeBodyTest, AnAttemptDecidedWhileDrawingStillGetsItsRopeButNoDrawUp) {
  int drawUps = 0;
  struct Listener : engine::Component {
    int* count = nullptr;
    void Heard() { ++*count; }
  };
  auto* listener = world->CreateGameObject("Listener")->AddComponent<Listener>();
  listener->count = &drawUps;
  MsgBus::_->OnDrawUp.Subscribe(listener, &Listener::Heard);

  for (Vec2 p : {Vec2{1.1f, -3.4f}, Vec2{1.1f, -2.4f}}) {
    HoldAt(p);
    HoldAt(p);
  }
  MsgBus::_->GameEnd(false, 0);  // the countdown ran out under the finger
  EXPECT_TRUE(rope().isEnd);
  EXPECT_TRUE(rope().isDraw);
  EXPECT_EQ(UI_InGame::_->state(), 2);
  HoldAt({-1.0f, -2.4f});
  HoldAt({-1.0f, -2.4f});
  Release();
  world->Frame();
  EXPECT_FALSE(rope().isDraw);
  EXPECT_EQ(rope().listTransform.back().get(), rope().start->gameObject());
  EXPECT_NE(rope().endJoint(), nullptr);
  EXPECT_TRUE(rope().edgeCollider->enabled());
  world->Frames(8);
  for (auto& c : rope().colliders()) EXPECT_TRUE(c->enabled());
  EXPECT_EQ(log.Count(kDrawUp), 0);
  EXPECT_EQ(drawUps, 0);
}

}  // namespace

namespace {

// A gem as the levels make one, already free to move (its level drag released).
engine::GameObject* PlaceGem(engine::World& world, Vec2 at) {
  engine::GameObject* gem = world.CreateGameObject("TestGem");
  gem->layer = engine::Layers::NameToLayer("Target");
  gem->tag = "Target";
  gem->transform.SetPosition(at);
  auto* body = gem->AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetMass(1);
  gem->AddComponent<engine::CircleCollider2D>()->SetRadius(0.22f);
  return gem;
}

struct HeldGem {
  const char* name;
  Vec2 gem;
  std::vector<Vec2> stroke;
  bool cup;  // a cup of thin walls around the gem, open at the top (the rope passes over it)
};

}  // namespace

// The loop closes with the gem well inside. The rope must draw tight without snapping through it
// while the node colliders are still off, or pressing it out between nodes or over a wall later.
TEST_F(RopeBodyTest, AGemTheLoopClosedAroundIsStillInsideWhenTheRopeHasTightened) {
  const HeldGem cases[] = {
      {"open space, near the top of a tall loop", {0, 0.55f},
       {{-0.6f, -3.0f}, {-0.6f, 0.5f}, {-0.4f, 1.0f}, {0.4f, 1.0f}, {0.6f, 0.5f}, {0.6f, -3.0f}, {0.2f, -3.4f}}, false},
      {"in a cup the loop goes round", {0, 1.5f},
       {{-1.0f, -3.0f}, {-1.0f, 2.4f}, {1.0f, 2.4f}, {1.0f, -3.0f}, {0.2f, -3.4f}}, true},
  };
  for (const HeldGem& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    if (c.cup) {
      PlaceBox({-0.65f, 0.8f, 1.3f, 0.2f});
      PlaceBox({-0.7f, 0.9f, 0.2f, 1.1f});
      PlaceBox({0.5f, 0.9f, 0.2f, 1.1f});
    }
    engine::GameObject* gem = PlaceGem(*world, c.gem);
    Stroke(c.stroke);
    ASSERT_FALSE(rope().isDraw);
    ASSERT_TRUE(Lumo::LumoMaths::IsPointInPolygon2D(rope().listPoint, gem->transform.position()));
    world->Frames(300);  // 5 s: 25 ticks, the rest offsets at their floor
    EXPECT_TRUE(Lumo::LumoMaths::IsPointInPolygon2D(rope().listPoint, gem->transform.position()))
        << "the gem is at (" << gem->transform.position().x << ", " << gem->transform.position().y << ")";
  }
}
