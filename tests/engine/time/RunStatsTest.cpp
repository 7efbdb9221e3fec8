// The figures `lasso --stats` prints: nearest-rank percentiles of the frame work, the frame rate
// over the frames' wall time, and the start-up phases in the order they ended, each counted once.
#include <gtest/gtest.h>

#include <thread>

#include "engine/time/RunStats.h"

namespace {

using engine::RunStats;

class RunStatsTest : public ::testing::Test {
 protected:
  void TearDown() override { RunStats::Reset(); }
};

TEST_F(RunStatsTest, NothingIsRecordedUntilEnabled) {
  RunStats::Mark("window");
  RunStats::AddFrame(0.010);
  { engine::FrameTimer t; }
  RunStats::Summary s = RunStats::Summarise();
  EXPECT_EQ(s.frames, 0);
  EXPECT_TRUE(s.phases.empty());
}

TEST_F(RunStatsTest, PercentilesAreNearestRankOverTheFramesWork) {
  RunStats::Enable();
  for (int ms = 1; ms <= 100; ++ms) RunStats::AddFrame(ms / 1000.0);  // 1 … 100 ms, out of order is fine
  RunStats::Summary s = RunStats::Summarise();
  EXPECT_EQ(s.frames, 100);
  EXPECT_NEAR(s.p50Ms, 50, 1e-3);
  EXPECT_NEAR(s.p95Ms, 95, 1e-3);
  EXPECT_NEAR(s.maxMs, 100, 1e-3);
}

// Where a hitch is: the frames over a 60 Hz frame's budget counted, the slowest named by their place.
TEST_F(RunStatsTest, TheSlowestFramesAreNamedByTheirPlaceInTheRun) {
  RunStats::Enable();
  const double ms[] = {4, 5, 21, 16.8, 4, 16.6, 3, 21, 9};
  for (double m : ms) RunStats::AddFrame(m / 1000.0);
  RunStats::Summary s = RunStats::Summarise();
  EXPECT_EQ(s.overBudget, 3);  // 21, 16.8 and 21; 16.6 is inside 1/60 s
  ASSERT_EQ(s.slowest.size(), 5u);
  const int index[] = {2, 7, 3, 5, 8};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.slowest[i].index, index[i]) << i;
    EXPECT_NEAR(s.slowest[i].ms, ms[index[i]], 1e-3) << i;
  }
  std::string report = RunStats::Report();
  EXPECT_NE(report.find("frames over 16.7 ms: 3; slowest: #2 21.00 ms, #7 21.00 ms, #3 16.80 ms"), std::string::npos)
      << report;
}

TEST_F(RunStatsTest, PhasesCountOnceInTheOrderTheyEndAndTheReportNamesThem) {
  auto start = RunStats::Clock::now() - std::chrono::milliseconds(40);
  RunStats::Enable(start);
  RunStats::Mark("window");
  RunStats::Mark("scene GamePlay");
  RunStats::Mark("window");  // a second window later is not the start-up's
  for (int i = 0; i < 3; ++i) {
    engine::FrameTimer t;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  RunStats::Summary s = RunStats::Summarise();
  ASSERT_EQ(s.phases.size(), 2u);
  EXPECT_EQ(s.phases[0].name, "window");
  EXPECT_GE(s.phases[0].ms, 40);
  EXPECT_LE(s.phases[0].ms, s.phases[1].ms);
  EXPECT_EQ(s.frames, 3);
  EXPECT_GE(s.p50Ms, 2);
  EXPECT_GT(s.fps, 0);
  EXPECT_LE(s.fps, 3 / 0.006);  // three frames of at least 2 ms each
  std::string report = RunStats::Report();
  EXPECT_NE(report.find("frames 3 in "), std::string::npos) << report;
  EXPECT_NE(report.find("p95"), std::string::npos) << report;
  EXPECT_NE(report.find(" window "), std::string::npos) << report;
  EXPECT_NE(report.find(" scene GamePlay "), std::string::npos) << report;
}

}  // namespace
