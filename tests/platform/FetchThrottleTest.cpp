// The remote configuration's throttle: at most N requests in any window, the next allowed when the
// oldest leaves it; request times read back from a cache keep counting, and times the clock cannot
// have reached yet (an edited cache, a clock set back) do not hold requests back for ever.
#include <gtest/gtest.h>

#include "platform/FetchThrottle.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;
using TimePoint = FetchThrottle::TimePoint;

const TimePoint kStart = TimePoint{} + std::chrono::hours(24 * 365 * 50);

TEST(FetchThrottleTest, RequestsPastTheLimitWaitUntilTheOldestLeavesTheWindow) {
  FetchThrottle throttle(3, 1h);
  EXPECT_FALSE(throttle.Take(kStart));
  EXPECT_FALSE(throttle.Take(kStart + 10min));
  EXPECT_FALSE(throttle.Take(kStart + 20min));
  EXPECT_EQ(throttle.Take(kStart + 30min), kStart + 1h) << "a refused request is not counted";
  EXPECT_EQ(throttle.Take(kStart + 59min), kStart + 1h);
  EXPECT_FALSE(throttle.Take(kStart + 1h)) << "the oldest has left the window";
  EXPECT_EQ(throttle.Take(kStart + 1h + 1min), kStart + 10min + 1h);
  EXPECT_EQ(throttle.requests().size(), 3u);
}

TEST(FetchThrottleTest, RestoredTimesCountAndImpossibleOnesAreDropped) {
  struct Case {
    const char* what;
    std::vector<TimePoint> cached;
    bool refused;  // a request at kStart
  } cases[] = {
      {"three recent requests, out of order", {kStart - 5min, kStart - 50min, kStart - 20min}, true},
      {"two recent, one out of the window", {kStart - 5min, kStart - 2h, kStart - 20min}, false},
      {"three a day in the future (an edited cache)", {kStart + 24h, kStart + 25h, kStart + 26h}, false},
      {"three just past the clock (a clock corrected meanwhile)",
       {kStart + 1min, kStart + 2min, kStart + 3min},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FetchThrottle throttle(3, 1h);
    throttle.Restore(c.cached);
    EXPECT_EQ(throttle.Take(kStart).has_value(), c.refused);
    for (size_t i = 1; i < throttle.requests().size(); ++i)
      EXPECT_LE(throttle.requests()[i - 1], throttle.requests()[i]) << "kept oldest first";
  }
}

}  // namespace
}  // namespace engine::test
