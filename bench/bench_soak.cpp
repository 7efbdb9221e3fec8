// A long session in one process: 10,000 attempts on the real game scene, each a replay, a short
// stroke made into a live rope and a lost end, as a player who never quits would play. What counts
// is the heap: a game left running all day must not grow. The analytics log server is ready, as it
// is once the analytics service has started, so its queue does not hold the events back.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "game/GameComponents.h"
#include "game/analytics/UserLogServer.h"
#include "game/core/GameController.h"
#include "game/core/MsgBus.h"
#include "game/rope/DragRope.h"
#include "src/GameSession.h"
#include "engine/services/Reachability.h"

namespace {

// The game scene's connectivity gate would stop game time on a machine without a network: the
// benchmarks play with it up, as the tools do.
[[maybe_unused]] const bool kNetworkUp = (engine::Reachability::Force(true), true);

using Vantor::Scripts::Common::UserLogServer::UserLogServer;

size_t HeapInUse() { return mallinfo2().uordblks; }

// True when the stroke became a live rope.
bool Attempt(lasso::GameSession& session) {
  GameController::_->Replay();
  session.ScriptStroke({{0, -3}, {-0.6f, -2.4f}, {-0.9f, -1.6f}, {-0.6f, -0.9f}, {0.2f, -1.0f}, {0.5f, -2.2f}});
  session.world().Frames(12);  // the stroke, the release and the rope going live
  const bool live = !DragRope::_->isDraw && !DragRope::_->points.empty();
  MsgBus::_->GameEnd(false, 0);
  session.world().Frame();
  return live;
}

void BM_TenThousandAttemptsInOneProcess(benchmark::State& state) {
  RegisterGameComponents();
  UserLogServer::LogServer().InitComplete(true);
  for (auto _ : state) {
    engine::MemoryStore store;
    engine::ScopedPrefs prefs(store);
    lasso::GameSession session({LASSO_DEFAULT_DATA, 0, lasso::Display::None, 540, 960, false});
    if (!session.PressStart()) state.SkipWithError("the scene has no start button");
    // Warm up: pools, caches and the allocator's own bookkeeping settle in the first attempts.
    for (int i = 0; i < 500; ++i) Attempt(session);
    const size_t before = HeapInUse();
    int live = 0;
    for (int i = 0; i < state.range(0); ++i) live += Attempt(session);
    const size_t after = HeapInUse();
    if (live != state.range(0)) state.SkipWithError("a stroke did not become a rope");
    state.counters["heapGrowthKiB"] = (static_cast<double>(after) - static_cast<double>(before)) / 1024;
    state.counters["bytesPerAttempt"] = (static_cast<double>(after) - static_cast<double>(before)) / state.range(0);
  }
  state.counters["attempts"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_TenThousandAttemptsInOneProcess)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
