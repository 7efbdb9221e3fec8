// Jobs in child processes: each job's text comes back whole and in job order however many run at
// once, and a child that crashes, throws or hangs costs its own result only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/ChildJobs.h"

namespace {

// Job i writes i * 300 kB of one letter: far more than a pipe holds, so a parent that waited for a
// child before reading it, or read a pipe only once, would hang or come back short.
std::string Payload(size_t i) { return std::string(i * 300000, static_cast<char>('a' + i)); }

TEST(ChildJobs, EveryJobsTextComesBackWholeInJobOrder) {
  for (int jobs : {1, 3, 8}) {
    std::vector<lasso::ChildOutcome> outcomes = lasso::RunChildJobs(5, jobs, Payload);
    ASSERT_EQ(outcomes.size(), 5u) << jobs << " at a time";
    for (size_t i = 0; i < outcomes.size(); ++i) {
      EXPECT_TRUE(outcomes[i].finished) << "job " << i << ", " << jobs << " at a time";
      EXPECT_FALSE(outcomes[i].timedOut);
      EXPECT_EQ(outcomes[i].signal, 0);
      EXPECT_EQ(outcomes[i].out.size(), Payload(i).size()) << "job " << i << ", " << jobs << " at a time";
      EXPECT_TRUE(outcomes[i].out == Payload(i)) << "job " << i << ", " << jobs << " at a time";
    }
  }
  EXPECT_TRUE(lasso::RunChildJobs(0, 2, Payload).empty());
}

TEST(ChildJobs, ACrashOrAThrowEndsOnlyItsOwnJob) {
  std::vector<lasso::ChildOutcome> outcomes = lasso::RunChildJobs(4, 2, [](size_t i) -> std::string {
    if (i == 1) raise(SIGKILL);
    if (i == 2) throw std::runtime_error("no result");
    return "job " + std::to_string(i);
  });
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_TRUE(outcomes[0].finished);
  EXPECT_EQ(outcomes[0].out, "job 0");
  EXPECT_FALSE(outcomes[1].finished);
  EXPECT_EQ(outcomes[1].signal, SIGKILL);
  EXPECT_FALSE(outcomes[2].finished);
  EXPECT_EQ(outcomes[2].signal, 0);
  EXPECT_EQ(outcomes[2].out, "");
  EXPECT_TRUE(outcomes[3].finished);
  EXPECT_EQ(outcomes[3].out, "job 3");
  for (const lasso::ChildOutcome& o : outcomes) EXPECT_FALSE(o.timedOut);
}

TEST(ChildJobs, AChildPastItsTimeIsKilledAndItsPlaceGoesToTheNextJob) {
  // Both jobs would run for ever, one at a time: the second starts only once the first is stopped.
  std::vector<lasso::ChildOutcome> outcomes = lasso::RunChildJobs(
      2, 1,
      [](size_t) -> std::string {
        for (;;) pause();
      },
      0.2);
  ASSERT_EQ(outcomes.size(), 2u);
  for (const lasso::ChildOutcome& o : outcomes) {
    EXPECT_TRUE(o.timedOut);
    EXPECT_FALSE(o.finished);
    EXPECT_EQ(o.signal, SIGKILL);
  }
}

}  // namespace
