// The player's launch up to the loading screen, the parts that do not need a window: reading the
// loading screen's data (its scene, sprite sheets and skeleton), which a worker does while the
// window opens and which is the path to the first frame once the window is quicker (SDL's software
// renderer), and building the loading screen and running its first frame from data already read.
#include <benchmark/benchmark.h>

#include "engine/core/Assets.h"
#include "platform/Reachability.h"
#include "game/GameComponents.h"
#include "src/GameSession.h"

namespace {

[[maybe_unused]] const bool kNetworkUp = (engine::Reachability::Force(true), true);

void BM_ReadLoadingScreenData(benchmark::State& state) {
  RegisterGameComponents();
  for (auto _ : state) {
    engine::Assets assets(LASSO_DEFAULT_DATA);  // nothing cached: as at launch
    benchmark::DoNotOptimize(assets.LoadTemplate("scenes/Loading.json"));
  }
}

void BM_LoadingScreenFirstFrame(benchmark::State& state) {
  RegisterGameComponents();
  lasso::SessionOptions options{LASSO_DEFAULT_DATA, 0, lasso::Display::None, 540, 960, false};
  options.startScene = "Loading";
  for (auto _ : state) {
    lasso::GameSession session(options);  // the data folder's Assets stay read between sessions
    benchmark::DoNotOptimize(session.world().sceneName());
  }
}

}  // namespace

BENCHMARK(BM_ReadLoadingScreenData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadingScreenFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
