#include "engine/time/FixedTicks.h"

#include <cmath>

namespace engine {

const std::vector<double>& FixedTicks::Restart(double now) {
  _started = true;
  _next = now + _period;
  _due.assign(1, now);
  return _due;
}

const std::vector<double>& FixedTicks::Advance(double now) {
  if (!_started || now - _next > 1.0) return Restart(now);
  _due.clear();
  while (_next <= now + kSlack) {
    _due.push_back(std::fabs(_next - now) <= kSlack ? now : _next);
    _next += _period;
  }
  return _due;
}

}  // namespace engine
