// The connectivity gate asks the device for its network once a second on the frame loop: one
// getifaddrs walk of the interfaces. What that costs a frame (a 60 Hz frame has 16.7 ms).
#include <benchmark/benchmark.h>

#include "platform/Reachability.h"

namespace {

void BM_DeviceReachable(benchmark::State& state) {
  engine::Reachability::Force(std::nullopt);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Reachability::IsReachable());
}
BENCHMARK(BM_DeviceReachable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
