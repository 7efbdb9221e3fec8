/*
 * Keeps a sliding window of request times, oldest first, so expiry only looks at the front;
 * Restore sorts to keep that order.
 */
#include "platform/FetchThrottle.h"

#include <algorithm>

namespace engine {

std::optional<FetchThrottle::TimePoint> FetchThrottle::Take(TimePoint now) {
  std::erase_if(_requests, [&](TimePoint t) { return t > now + kClockSlack; });
  while (!_requests.empty() && now - _requests.front() >= _window) _requests.pop_front();
  // With 5 fetches per 3600 s and the oldest at 100 s, a sixth at 200 s gets 3700 s.
  if (static_cast<int>(_requests.size()) >= _fetches) return _requests.front() + _window;
  _requests.push_back(now);
  return std::nullopt;
}

void FetchThrottle::Restore(std::vector<TimePoint> times) {
  std::sort(times.begin(), times.end());  // the window is kept oldest first
  _requests.assign(times.begin(), times.end());
}

}  // namespace engine
