// Bodies drawn between physics steps: during Render a moving body's transform (and so its
// children) shows its pose blended between the last two steps by the frame's place between them;
// before and after Render, game code sees the step's pose. A teleported body is drawn where it
// landed, a body at rest does not move.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::test {
namespace {

// Watches one body: its pose after every step, and where it and a child are drawn in each frame.
// Added after the physics, so its FixedStep and Render run after the physics world's.
class Watcher : public WorldSystem {
 public:
  Watcher(Rigidbody2D& body, GameObject& child) : _body(body), _child(child) {}

  std::vector<Vec2> stepPoses;  // after each step
  struct FrameSeen {
    size_t steps;    // steps so far
    float fraction;  // the physics world's interpolation fraction
    Vec2 drawn;      // the body's transform during Render
    float drawnRotation;
    Vec2 childDrawn;  // its child's
  };
  std::vector<FrameSeen> frames;

  void FixedStep(float) override { stepPoses.push_back(_body.position()); }
  void Render() override {
    frames.push_back({stepPoses.size(), PhysicsWorld::Of(_body.world()).interpolationFraction(),
                      _body.transform().position(), _body.transform().rotation(),
                      _child.transform.position()});
  }

 private:
  Rigidbody2D& _body;
  GameObject& _child;
};

// Runs a callback in Update (game code's moment in the frame).
class UpdateHook : public Component {
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

class RigidbodyInterpolation : public ::testing::TestWithParam<int> {
 protected:
  // A falling ball (gravity only) with a child marker 1 unit to its right, at `fps` frames a second.
  void Make(int fps, RigidbodyInterpolation2D mode = RigidbodyInterpolation2D::Interpolate) {
    WorldOptions o;
    o.clock = std::make_unique<ManualClock>(1.0 / fps);
    world = std::make_unique<World>(std::move(o));
    GameObject* ball = world->CreateGameObject("Ball");
    ball->transform.localPosition = {0, 10};
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    body = ball->AddComponent<Rigidbody2D>();
    body->SetInterpolation(mode);
    body->SetAngularVelocity(90);  // turning too, so rotation is drawn between steps as well
    child = world->CreateGameObject("Marker", ball);
    child->transform.localPosition = {1, 0};
    hook = ball->AddComponent<UpdateHook>();
    watcher = std::make_unique<Watcher>(*body, *child);
    world->AddSystem(watcher.get());
  }
  void TearDown() override {
    if (world) world->RemoveSystem(watcher.get());
    world.reset();
  }

  std::unique_ptr<World> world;
  Rigidbody2D* body = nullptr;
  GameObject* child = nullptr;
  UpdateHook* hook = nullptr;
  std::unique_ptr<Watcher> watcher;
};

TEST_P(RigidbodyInterpolation, FallingBodyIsDrawnBetweenItsLastTwoSteps) {
  Make(GetParam());
  int between = 0;
  world->Frames(GetParam());  // one second of game time: 50 steps
  ASSERT_EQ(watcher->stepPoses.size(), 50u);
  for (const auto& f : watcher->frames) {
    if (f.steps < 2) continue;
    const Vec2 from = watcher->stepPoses[f.steps - 2], to = watcher->stepPoses[f.steps - 1];
    const Vec2 expected = from + (to - from) * f.fraction;
    EXPECT_NEAR(f.drawn.x, expected.x, 1e-5f);
    EXPECT_NEAR(f.drawn.y, expected.y, 1e-5f);
    // Falling: drawn at or below the earlier step's height and at or above the later one's.
    EXPECT_LE(f.drawn.y, from.y + 1e-5f);
    EXPECT_GE(f.drawn.y, to.y - 1e-5f);
    // The child moves and turns with its parent's drawn pose.
    const Vec2 offset = f.childDrawn - f.drawn;
    const float angle = f.drawnRotation * 3.14159265f / 180;
    EXPECT_NEAR(offset.x, std::cos(angle), 1e-4f);
    EXPECT_NEAR(offset.y, std::sin(angle), 1e-4f);
    between += f.fraction > 0.05f && f.fraction < 0.95f && from.y - f.drawn.y > 1e-4f;
  }
  EXPECT_GT(between, 0) << "no frame fell between two steps";
  // Outside Render, the transform holds the last step's pose.
  EXPECT_EQ(body->transform().position(), body->position());
  EXPECT_EQ(child->transform.position(), body->transform().TransformPoint({1, 0}));
}

TEST_P(RigidbodyInterpolation, GameCodeSeesTheStepPose) {
  Make(GetParam());
  int checked = 0;
  hook->onUpdate = [&] {
    EXPECT_EQ(body->transform().position(), body->position());
    EXPECT_FLOAT_EQ(body->transform().rotation(), body->rotation());
    ++checked;
  };
  world->Frames(GetParam() / 2);
  EXPECT_EQ(checked, GetParam() / 2);
}

TEST_P(RigidbodyInterpolation, TeleportedBodyIsDrawnWhereItLanded) {
  Make(GetParam());
  world->Frames(GetParam() / 2);
  int frame = 0;
  const Vec2 there{5, 20};
  hook->onUpdate = [&] {
    ++frame;
    if (frame == 1) body->SetPosition(there);
    if (frame == 3) body->transform().SetPosition(there);  // moved by its transform, as game code may
  };
  const size_t first = watcher->frames.size();
  world->Frames(4);
  // The frame of each teleport draws the body exactly where it was put: no smear from the old place.
  EXPECT_EQ(watcher->frames[first].drawn, there);
  EXPECT_EQ(watcher->frames[first + 2].drawn, there);
  // The frames after draw it falling from there.
  for (size_t i = first; i < watcher->frames.size(); ++i) {
    EXPECT_NEAR(watcher->frames[i].drawn.x, there.x, 1e-4f);
    EXPECT_LE(watcher->frames[i].drawn.y, there.y);
    EXPECT_GT(watcher->frames[i].drawn.y, there.y - 0.5f);
  }
}

TEST_P(RigidbodyInterpolation, BodyAtRestIsDrawnStill) {
  Make(GetParam());
  body->SetGravityScale(0);
  body->SetAngularVelocity(0);
  world->Frames(GetParam() / 2);
  for (const auto& f : watcher->frames) {
    EXPECT_EQ(f.drawn, Vec2(0, 10));
    EXPECT_EQ(f.drawnRotation, 0);
  }
}

TEST_P(RigidbodyInterpolation, NoneDrawsTheStepPose) {
  Make(GetParam(), RigidbodyInterpolation2D::None);
  world->Frames(GetParam() / 2);
  for (const auto& f : watcher->frames) {
    if (f.steps > 0) {
      EXPECT_EQ(f.drawn, watcher->stepPoses[f.steps - 1]);
    }
  }
}

// Display rates below, near and above the 50 Hz steps.
INSTANTIATE_TEST_SUITE_P(FrameRates, RigidbodyInterpolation, ::testing::Values(30, 60, 120, 144));

}  // namespace
}  // namespace engine::test
