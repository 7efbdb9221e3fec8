// A long session in one process: 10,000 attempts on the real game scene, each a replay, a short
// stroke made into a live rope and a lost end, as a player who never quits would play. What counts
// is the heap: a game left running all day must not grow. Run twice: with the analytics log server
// ready, as it is once the analytics service has started, and with a service that never starts
// (no network, a failed dependency check), whose log server holds every event back.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "game/GameComponents.h"
#include "game/analytics/UserLogServer.h"
#include "game/core/GameController.h"
#include "game/core/MsgBus.h"
#include "game/rope/DragRope.h"
#include "src/GameSession.h"
#include "platform/Reachability.h"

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

struct SoakResult {
  double growthBytes = 0;
  int live = 0;
  bool started = false;  // the scene had its start button
};

// One session of `attempts` attempts after a warm-up, with the analytics log server ready or not.
SoakResult Soak(int attempts, bool analyticsStarted) {
  RegisterGameComponents();
  UserLogServer::LogServer().InitComplete(analyticsStarted);
  engine::MemoryStore store;
  engine::ScopedPrefs prefs(store);
  lasso::GameSession session({LASSO_DEFAULT_DATA, 0, lasso::Display::None, 540, 960, false});
  SoakResult r;
  r.started = session.PressStart();
  if (!r.started) return r;
  // Warm up: pools, caches and the allocator's own bookkeeping settle in the first attempts.
  for (int i = 0; i < 500; ++i) Attempt(session);
  const size_t before = HeapInUse();
  for (int i = 0; i < attempts; ++i) r.live += Attempt(session);
  r.growthBytes = static_cast<double>(HeapInUse()) - static_cast<double>(before);
  return r;
}

// Each session in a child process of its own, as a player's game is: a second session in one
// process finds the first one's caches and pools, and its heap figure would count them.
void BM_TenThousandAttemptsInOneProcess(benchmark::State& state) {
  const int attempts = static_cast<int>(state.range(0));
  const bool analyticsStarted = state.range(1) != 0;
  state.SetLabel(analyticsStarted ? "analytics started" : "analytics never starts");
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) return state.SkipWithError("no pipe");
    const pid_t child = fork();
    if (child < 0) return state.SkipWithError("no fork");
    if (child == 0) {
      close(fds[0]);
      SoakResult r = Soak(attempts, analyticsStarted);
      const bool sent = write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
      _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    SoakResult r;
    const bool got = read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("the session died");
    if (!r.started) return state.SkipWithError("the scene has no start button");
    if (r.live != attempts) state.SkipWithError("a stroke did not become a rope");
    state.counters["heapGrowthKiB"] = r.growthBytes / 1024;
    state.counters["bytesPerAttempt"] = r.growthBytes / attempts;
  }
  state.counters["attempts"] = static_cast<double>(attempts);
}

BENCHMARK(BM_TenThousandAttemptsInOneProcess)
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
