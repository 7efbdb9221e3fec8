// What the rope costs the physics: one 0.02 s step of a closed loop of 300 (and 600) hinged nodes
// tightening around a few crates, rebuilding all of its joints (the 0.2 s anchor tick), and
// rewriting its edge outline in place every frame against destroying and re-making it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

// A loop of `count` nodes 0.25 apart on a circle, hinged in order from a static anchor back to it,
// with three crates inside, as the rope is once the finger lifts.
constexpr int kRopeLayer = 8, kOutlineLayer = 9;

struct RopeScene {
  explicit RopeScene(int count) {
    physics = &PhysicsWorld::Of(world);
    const float radius = 0.25f * count / (2 * 3.14159265f);
    GameObject* start = world.CreateGameObject("start");
    start->transform.localPosition = {radius, 0};
    auto* anchor = start->AddComponent<Rigidbody2D>();
    anchor->SetBodyType(RigidbodyType2D::Static);
    Rigidbody2D* previous = anchor;
    GameObject* line = world.CreateGameObject("currentLine");
    for (int i = 1; i < count; ++i) {
      GameObject* node = world.CreateGameObject("point", line);
      node->tag = "Rope";
      node->layer = kRopeLayer;
      node->transform.localPosition = Vec2{radius, 0}.Rotated(360.0f * i / count);
      node->AddComponent<CircleCollider2D>()->SetRadius(0.08f);
      auto* rb = node->AddComponent<Rigidbody2D>();
      rb->SetGravityScale(0);
      rb->SetMass(0.5f);
      rb->SetDrag(0.5f);
      rb->SetAngularDrag(10);
      auto* joint = node->AddComponent<HingeJoint2D>();
      joint->SetConnectedBody(previous);
      joint->SetAutoConfigureConnectedAnchor(false);
      joint->SetUseLimits(true);
      joint->SetLimits({-45, 45});
      joints.push_back(joint);
      bodies.push_back(rb);
      previous = rb;
    }
    auto* closing = start->AddComponent<HingeJoint2D>();
    closing->SetConnectedBody(previous);
    closing->SetConnectedAnchor({0, 0});
    joints.push_back(closing);
    for (int i = 0; i < 3; ++i) {
      GameObject* crate = world.CreateGameObject("crate");
      crate->transform.localPosition = {-1.5f + 1.5f * i, 0};
      crate->AddComponent<BoxCollider2D>();
      crate->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    }
    // The outline runs through the node centres: it must not push the nodes themselves.
    physics->IgnoreLayerCollision(kRopeLayer, kOutlineLayer);
    GameObject* outlineObject = world.CreateGameObject("outline");
    outlineObject->layer = kOutlineLayer;
    outline = outlineObject->AddComponent<EdgeCollider2D>();
    outline->SetPoints(Outline());
    for (int i = 0; i < 20; ++i) Tick(), Step(10);
  }
  std::vector<Vec2> Outline() const {
    std::vector<Vec2> points;
    for (Rigidbody2D* rb : bodies) points.push_back(rb->position());
    return points;
  }
  // The 0.2 s tightening: every joint's rest offset moves 0.01 towards 0.01, rebuilding the joint.
  void Tick() {
    for (HingeJoint2D* j : joints) {
      Vec2 a = j->connectedAnchor();
      auto shrink = [](float x) { return x - 0.01f < 0.01f ? 0.01f : std::min(x - 0.01f, 10.0f); };
      j->SetConnectedAnchor({shrink(a.x), shrink(a.y)});
    }
  }
  void Step(int n) {
    for (int i = 0; i < n; ++i) physics->FixedStep(0.02f);
  }

  World world;
  PhysicsWorld* physics = nullptr;
  std::vector<HingeJoint2D*> joints;
  std::vector<Rigidbody2D*> bodies;
  EdgeCollider2D* outline = nullptr;
};

void BM_StepRope(benchmark::State& state) {
  RopeScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.physics->FixedStep(0.02f);
  state.counters["bodies"] = static_cast<double>(scene.physics->box2d().GetBodyCount());
  state.counters["contacts"] = static_cast<double>(scene.physics->box2d().GetContactCount());
}
BENCHMARK(BM_StepRope)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_RebuildAllJoints(benchmark::State& state) {
  RopeScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (HingeJoint2D* j : scene.joints) j->SetConnectedAnchor(j->connectedAnchor());
  }
  state.counters["joints"] = static_cast<double>(scene.joints.size());
}
BENCHMARK(BM_RebuildAllJoints)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// What every step and every query pays to notice transforms moved by game code.
void BM_SyncTransforms(benchmark::State& state) {
  RopeScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.physics->SyncTransforms();
}
BENCHMARK(BM_SyncTransforms)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// Between frames a step empties Box2D's buffer of moved proxies; without it every destroyed
// proxy searches all proxies made since, which no game frame does. Not timed.
void FlushBroadPhase(benchmark::State& state, RopeScene& scene) {
  state.PauseTiming();
  scene.physics->box2d().Step(0, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
  state.ResumeTiming();
}

void BM_EdgeOutlineInPlace(benchmark::State& state) {
  RopeScene scene(static_cast<int>(state.range(0)));
  std::vector<Vec2> a = scene.Outline(), b = a;
  for (Vec2& p : b) p.y += 0.001f;
  bool flip = false;
  for (auto _ : state) {
    scene.outline->SetPoints((flip = !flip) ? b : a);
    FlushBroadPhase(state, scene);
  }
}
BENCHMARK(BM_EdgeOutlineInPlace)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_EdgeOutlineRemade(benchmark::State& state) {
  RopeScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.outline->SetEnabled(false);
    scene.outline->SetEnabled(true);
    FlushBroadPhase(state, scene);
  }
}
BENCHMARK(BM_EdgeOutlineRemade)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
