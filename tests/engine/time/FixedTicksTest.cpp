// The 60-a-second schedule inside frames of other rates: one tick a frame at its own rate, at the
// frame's exact time; otherwise ticks a period apart, none lost and none doubled.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/FixedTicks.h"
#include "engine/time/GameClock.h"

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

TEST(FixedTicks, OtherRatesGetTicksAPeriodApart) {
  for (int fps : {30, 50, 120, 144, 240}) {
    SCOPED_TRACE(fps);
    GameClock clock;
    FixedTicks ticks(60);
    clock.Advance(1.0 / fps);
    const double start = clock.timeAsDouble();
    ticks.Restart(start);
    int count = 1;
    double last = start;
    for (int frame = 1; frame <= 10 * fps; ++frame) {
      clock.Advance(1.0 / fps);
      for (double t : ticks.Advance(clock.timeAsDouble())) {
        EXPECT_NEAR(t - last, 1.0 / 60, 1e-6);
        EXPECT_LE(t, clock.timeAsDouble());
        EXPECT_GT(t, clock.timeAsDouble() - 1.0 / fps - 1e-6) << "a tick is taken in the frame it falls in";
        last = t;
        ++count;
      }
    }
    EXPECT_EQ(count, 601) << "ten seconds hold 600 periods";
  }
}

TEST(FixedTicks, RestartCountsFromThatMomentAndALongGapRestarts) {
  FixedTicks ticks(60);
  EXPECT_EQ(ticks.Advance(5.0), std::vector<double>{5.0}) << "the first call starts the count";
  EXPECT_TRUE(ticks.Advance(5.01).empty());
  EXPECT_EQ(ticks.Restart(5.01), std::vector<double>{5.01});
  EXPECT_EQ(ticks.Advance(5.02).size(), 0u);
  EXPECT_EQ(ticks.Advance(5.01 + 2.0 / 60).size(), 2u);
  EXPECT_EQ(ticks.Advance(9.0), std::vector<double>{9.0}) << "seconds without a frame are not caught up";
}

}  // namespace
}  // namespace engine
