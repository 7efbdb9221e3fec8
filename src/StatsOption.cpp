#include "src/StatsOption.h"

#include <cstdio>
#include <cstring>

#include "engine/time/RunStats.h"

namespace lasso {

StatsOption::StatsOption(int& argc, char** argv) {
  auto start = engine::RunStats::Clock::now();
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
