// A fixed-rate schedule of game time inside frames of any length: logic tuned to so many updates a
// second (sampling a finger into points, checking a timer) runs that often whatever the display's
// frame rate. At the schedule's own rate every frame holds exactly one tick, at the frame's time.
#pragma once

#include <vector>

namespace engine {

class FixedTicks {
 public:
  explicit FixedTicks(double rate) : _period(1.0 / rate), _near(0.45 / rate) {}  // ticks per game second

  // Counts afresh from `now` (game seconds): a tick now (the one returned), the next a period later.
  const std::vector<double>& Restart(double now);
  // The game times of the ticks due by `now`, oldest first; a tick already past keeps its moment,
  // one due within a microsecond of `now` (the clock's rounding) is at `now`. A tick due a little
  // less than half a period after `now` is taken now, at `now`, when the next frame (expected a
  // frame's length later) would take it later than that: so at the schedule's own rate every
  // frame takes one tick even when frame times jitter. The first call, and one after a gap of
  // more than a second, restarts the count at `now`.
  const std::vector<double>& Advance(double now);

  double period() const { return _period; }  // game seconds

 private:
  static constexpr double kRounding = 1e-6;  // game seconds
  double _period;                            // game seconds
  double _near;                              // how early a tick may be taken: a little under half a period
  double _next = 0;                          // game time of the next tick
  double _last = 0;                          // game time of the last call
  bool _started = false;
  std::vector<double> _due;
};

}  // namespace engine
