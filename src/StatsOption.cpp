#include "src/StatsOption.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/time/RunStats.h"

namespace lasso {

StatsOption::StatsOption(int& argc, char** argv) {
  auto start = engine::RunStats::Clock::now();
  // A launcher that measures start-up from before its exec (tools/perf/window_figures.py) passes
  // that moment on the same monotonic clock, in nanoseconds.
  if (const char* exec = std::getenv("LASSO_EXEC_NS"); exec && *exec) {
    char* end = nullptr;
    long long ns = std::strtoll(exec, &end, 10);
    auto at = engine::RunStats::Clock::time_point(std::chrono::nanoseconds(ns));
    if (end && !*end && ns > 0 && at <= start) start = at;
  }
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stats") == 0) {
      _on = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (_on) engine::RunStats::Enable(start);
}

StatsOption::~StatsOption() {
  if (!_on) return;
  std::fputs(engine::RunStats::Report().c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace lasso
