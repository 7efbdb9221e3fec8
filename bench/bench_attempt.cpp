// Headless attempts as the solver bot and the tools play them: how many times faster than real time
// one simulated attempt runs on one core, and what validating the whole catalogue costs.
#include <benchmark/benchmark.h>

#include "game/GameComponents.h"
#include "src/Attempt.h"
#include "src/LevelValidator.h"
#include "platform/Reachability.h"

namespace {

// The game scene's connectivity gate would stop game time on a machine without a network: the
// benchmarks play with it up, as the tools do.
[[maybe_unused]] const bool kNetworkUp = (engine::Reachability::Force(true), true);

lasso::SessionOptions Headless() { return {LASSO_DEFAULT_DATA, 0, lasso::Display::None, 540, 960, false}; }

// Level 9 ("Wall Between") is a typical mid-catalogue level: two gems, an obstacle, trash.
void BM_AttemptFasterThanRealTime(benchmark::State& state) {
  RegisterGameComponents();
  lasso::LevelValidator validator({Headless()});
  lasso::LevelVerdict verdict = validator.Validate(9);
  std::vector<engine::Vec2> stroke = lasso::ParseStroke(verdict.stroke);
  double gameSeconds = 0;
  for (auto _ : state) {
    lasso::Attempt attempt(Headless(), 9, stroke);
    attempt.Play(600, true);
    gameSeconds += attempt.Report().time;
  }
  state.counters["gameSecondsPerAttempt"] = gameSeconds / state.iterations();
  state.counters["timesRealTime"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);  // game seconds per wall second
}

// The part of an attempt before its first stroke frame: a session on the game scene (the scene copied
// from its parsed data, its first frame), the start pressed; then torn down.
void BM_AttemptSceneSetUp(benchmark::State& state) {
  RegisterGameComponents();
  for (auto _ : state) lasso::Attempt attempt(Headless(), 9, {});
}

void BM_ValidateCatalogue(benchmark::State& state) {
  RegisterGameComponents();
  lasso::LevelValidator validator({Headless()});
  std::vector<int> levels;
  for (int i = 0; i < validator.LevelCount(); ++i) levels.push_back(i);
  for (auto _ : state) benchmark::DoNotOptimize(validator.ValidateAll(levels, static_cast<int>(state.range(0))));
  state.counters["levels"] = validator.LevelCount();
}

BENCHMARK(BM_AttemptFasterThanRealTime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AttemptSceneSetUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ValidateCatalogue)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
