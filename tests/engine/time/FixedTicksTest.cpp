// The 60-a-second schedule inside frames of other rates: one tick a frame at its own rate, at the
// frame's exact time, and still one a frame when frame times jitter; at other rates ticks a period
// apart, each in the first frame after its moment, none lost and none doubled.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/FixedTicks.h"
#include "engine/time/GameClock.h"
#include "engine/util/Random.h"

namespace engine {
namespace {

TEST(FixedTicks, AtItsOwnRateEveryFrameHoldsOneTickAtTheFrameTime) {
  GameClock clock;  // the World's clock, fed 1/60 s frames as the headless runs are
  FixedTicks ticks(60);
  for (int frame = 0; frame < 100000; ++frame) {
    clock.Advance(1.0 / 60);
    const auto& due = ticks.Advance(clock.timeAsDouble());
    ASSERT_EQ(due.size(), 1u) << "frame " << frame;
    ASSERT_EQ(due[0], clock.timeAsDouble()) << "frame " << frame;
  }
}

TEST(FixedTicks, AtItsOwnRateJitteryFramesStillTakeOneTickEach) {
  Random random(7);
  FixedTicks ticks(60);
  const double start = 1;
  ticks.Restart(start);
  for (int frame = 1; frame <= 10000; ++frame) {
    // A wall clock's frames, locked to the display but each up to 2 ms early or late.
    const double now = start + frame / 60.0 + random.Range(-0.002f, 0.002f);
    const auto& due = ticks.Advance(now);
    ASSERT_EQ(due.size(), 1u) << "frame " << frame;
    EXPECT_NEAR(due[0], start + frame / 60.0, 1e-9 + 0.002);
    EXPECT_LE(due[0], now);
  }
}

TEST(FixedTicks, OtherRatesTakeEveryTickOnceAtItsMomentOrAtTheNearerFrame) {
  for (int fps : {30, 50, 120, 144, 240}) {
    SCOPED_TRACE(fps);
    GameClock clock;
    FixedTicks ticks(60);
    clock.Advance(1.0 / fps);
    const double start = clock.timeAsDouble();
    ticks.Restart(start);
    int k = 0, early = 0;  // ticks after the first; those taken before their moment
    for (int frame = 1; frame <= 10 * fps; ++frame) {
      clock.Advance(1.0 / fps);
      const double now = clock.timeAsDouble();
      for (double t : ticks.Advance(now)) {
        const double due = start + ++k / 60.0;
        if (std::fabs(t - due) <= 1e-6) {
          EXPECT_GT(due, now - 1.0 / fps - 1e-6) << "taken in the first frame after its moment";
        } else {
          // Taken at a frame a little before its moment, the next frame being further after it.
          ++early;
          EXPECT_EQ(t, now);
          EXPECT_LT(due - now, 0.45 / 60);
          EXPECT_GT(now + 1.0 / fps - due, 0.45 / 60);
        }
      }
    }
    EXPECT_EQ(k, 600) << "ten seconds hold 600 periods";
    if (fps >= 120) {
      EXPECT_EQ(early, 0) << "a frame at most 1/120 s after each tick takes it at its moment";
    }
  }
}

TEST(FixedTicks, RestartCountsFromThatMomentAndALongGapRestarts) {
  FixedTicks ticks(60);
  EXPECT_EQ(ticks.Advance(5.0), std::vector<double>{5.0}) << "the first call starts the count";
  EXPECT_TRUE(ticks.Advance(5.01).empty());
  EXPECT_EQ(ticks.Restart(5.01), std::vector<double>{5.01});
  EXPECT_TRUE(ticks.Advance(5.02).empty());
  EXPECT_EQ(ticks.Advance(5.01 + 2.0 / 60).size(), 2u);
  EXPECT_EQ(ticks.Advance(9.0), std::vector<double>{9.0}) << "seconds without a frame are not caught up";
}

}  // namespace
}  // namespace engine
