// `--stats`, accepted by every command: records the run (engine/time/RunStats.h) and prints its
// frames, frame rate, frame work and start-up phases on standard error when the command ends.
#pragma once

namespace lasso {

class StatsOption {
 public:
  // Takes "--stats" out of argv (so the command's own parsing never sees it) and starts recording
  // when it was there.
  StatsOption(int& argc, char** argv);
  ~StatsOption();  // prints the report
  StatsOption(const StatsOption&) = delete;
  StatsOption& operator=(const StatsOption&) = delete;

 private:
  bool _on = false;
};

}  // namespace lasso
