// At most `fetches` requests to a network source within any `window` of time: the remote
// configuration's rule against hammering its server, kept alike by libcurl on the desktop and by
// the browser's fetch. The request times go into the service's cache file, so the window holds
// across launches; a time more than an hour past the clock is dropped, so an edited cache (or a
// clock set back) cannot throttle the game for ever.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

namespace engine {

class FetchThrottle {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  FetchThrottle(int fetches, std::chrono::seconds window) : _fetches(fetches), _window(window) {}

  // A request at `now`: nullopt when it may reach the source (it is counted), otherwise the moment
  // the oldest request leaves the window and one may again.
  std::optional<TimePoint> Take(TimePoint now);
  // The requests counted, oldest first (for the cache), and those read back from it.
  const std::deque<TimePoint>& requests() const { return _requests; }
  void Restore(std::vector<TimePoint> times);

 private:
  // A request time later than this past the clock cannot have happened: the cache was edited or the
  // clock was set back. An hour covers clocks that are corrected while the game runs.
  static constexpr std::chrono::hours kClockSlack{1};
  int _fetches;
  std::chrono::seconds _window;
  std::deque<TimePoint> _requests;
};

}  // namespace engine
