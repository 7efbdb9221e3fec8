#include "engine/time/FixedTicks.h"

namespace engine {

const std::vector<double>& FixedTicks::Restart(double now) {
  _started = true;
  _next = now + _period;
  _last = now;
  _due.assign(1, now);
  return _due;
}

const std::vector<double>& FixedTicks::Advance(double now) {
  if (!_started || now - _next > 1.0) return Restart(now);
  const double step = now - _last;  // the frame's length: the next one is expected as far on
  _last = now;
  _due.clear();
  for (;;) {
    const double ahead = _next - now;
    // Due, or near enough and the next frame would take it too late.
    if (ahead > kRounding && !(ahead <= _near && step - ahead > _near)) break;
    _due.push_back(ahead < -kRounding ? _next : now);
    _next += _period;
  }
  return _due;
}

}  // namespace engine
