// A fixed-rate schedule of game time inside frames of any length: logic tuned to so many updates a
// second (sampling a finger into points, checking a timer) runs that often whatever the display's
// frame rate. At the schedule's own rate every frame holds exactly one tick, at the frame's time.
#pragma once

#include <vector>

namespace engine {

class FixedTicks {
 public:
  explicit FixedTicks(double rate) : _period(1.0 / rate) {}  // ticks per game second

  // Counts afresh from `now` (game seconds): a tick now (the one returned), the next a period later.
  const std::vector<double>& Restart(double now);
  // The game times of the ticks due since the last call, up to `now`, oldest first. A tick due
  // within a microsecond of `now` (the clock's rounding) is at `now` exactly. The first call, and
  // one after a gap of more than a second, restarts the count at `now`.
  const std::vector<double>& Advance(double now);

  double period() const { return _period; }  // game seconds

 private:
  static constexpr double kSlack = 1e-6;  // game seconds
  double _period;
  double _next = 0;  // game time of the next tick
  bool _started = false;
  std::vector<double> _due;
};

}  // namespace engine
