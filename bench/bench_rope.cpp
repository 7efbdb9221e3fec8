// The live rope's cost: one whole game frame (input, physics, the rope's per-frame step with its
// outline points and line, rendering to nothing), split into the game's Box2D step and the game's own
// work around it; the same frame drawn off screen; and one tightening tick.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Layers.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameComponents.h"
#include "game/core/GameController.h"
#include "game/rope/DragRope.h"
#include "src/GameSession.h"
#include "platform/Reachability.h"

namespace {

// The game scene's connectivity gate would stop game time on a machine without a network: the
// benchmarks play with it up, as the tools do.
[[maybe_unused]] const bool kNetworkUp = (engine::Reachability::Force(true), true);

// A rope of about `chain` entries drawn once around a round obstacle big enough to hold the loop
// open, as targets do in a level (a rope enclosing nothing collapses into a ball no level shows).
// The loop is larger than the screen for long ropes; physics does not mind.
struct LiveRope {
  explicit LiveRope(int chain, lasso::Display display = lasso::Display::None) : prefs(store) {
    RegisterGameComponents();
    store.SetInt("Level", 1);  // a level without obstacles of its own
    session = std::make_unique<lasso::GameSession>(
        lasso::SessionOptions{LASSO_DEFAULT_DATA, 0, display, 1080, 1920, false});
    session->PressStart();
    DragRope& rope = *DragRope::_;
    rope.maxPointCount = chain;
    const float length = chain * rope.jointDistance;  // world units of rope the ink allows
    const float loop = length / 6.2832f;              // radius of a loop of that length
    const engine::Vec2 anchor = rope.start->transform().position();
    const engine::Vec2 centre{anchor.x, anchor.y + loop};
    engine::GameObject* hub = session->world().CreateGameObject("Hub");
    hub->layer = engine::Layers::NameToLayer("Obj");
    hub->transform.SetPosition(centre);
    hub->AddComponent<engine::CircleCollider2D>()->SetRadius(loop * 0.8f);
    std::vector<engine::Vec2> stroke;
    for (float a = 0.05f; a < 6.2f; a += 0.4f / loop)
      stroke.push_back({centre.x + loop * std::sin(a), centre.y - loop * std::cos(a)});
    session->ScriptStroke(stroke);
    session->world().Frames(static_cast<int>(stroke.size()) + 3);
    session->world().Frames(60);  // live, tightened onto the obstacle
  }
  engine::MemoryStore store;
  engine::ScopedPrefs prefs;
  std::unique_ptr<lasso::GameSession> session;
};

// The game's own Box2D step is timed inside the frame by Box2D itself (b2World::GetProfile), so
// frame and step are measured on the same physical state; a bare copy of the world would drift
// into another state within ~100 steps, and the step's cost varies ~3x with how many nodes touch.
// A game frame runs 0.83 steps on average (60 frames against 50 steps a second).
void BM_GameFrame(benchmark::State& state) {
  LiveRope rope(static_cast<int>(state.range(0)));
  auto& world = rope.session->world();
  auto& physics = engine::PhysicsWorld::Of(world);
  double frameUs = 0, stepUs = 0;
  for (auto _ : state) {
    const int steps = physics.stepCount();
    auto begin = std::chrono::steady_clock::now();
    world.Frame();
    frameUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    stepUs += (physics.stepCount() - steps) * physics.box2d().GetProfile().step * 1000.0;  // ms → µs
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["chain"] = static_cast<double>(DragRope::_->listTransform.size());
  state.counters["joints"] = static_cast<double>(DragRope::_->points.size());
  state.counters["box2dStepUs"] = stepUs / n;             // per frame
  state.counters["gameOwnUs"] = (frameUs - stepUs) / n;   // frame − step, per frame
  state.counters["frameOverStep"] = stepUs > 0 ? frameUs / stepUs : 0;
}

// The same frame drawn: the world, the HUD and the characters rendered by SDL's software renderer
// into a 1080x1920 picture (a phone's GPU draws far faster; this is the upper bound on this machine).
void BM_GameFrameDrawnOffscreen(benchmark::State& state) {
  LiveRope rope(static_cast<int>(state.range(0)), lasso::Display::Picture);
  auto& world = rope.session->world();
  for (auto _ : state) world.Frame();
  state.counters["chain"] = static_cast<double>(DragRope::_->listTransform.size());
}

void BM_TighteningTick(benchmark::State& state) {
  LiveRope rope(static_cast<int>(state.range(0)));
  for (auto _ : state) DragRope::_->Tighten();
  state.counters["joints"] = static_cast<double>(DragRope::_->points.size());
}

BENCHMARK(BM_GameFrame)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameDrawnOffscreen)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TighteningTick)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
