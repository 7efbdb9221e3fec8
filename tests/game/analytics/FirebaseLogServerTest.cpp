// The analytics log server's readiness rule: calls are held until the service is ready, then sent once,
// in order, through the main-thread dispatcher; while ready they go out at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "game/analytics/FirebaseLogServer.h"
#include "tests/game/analytics/RecordingServices.h"

using engine::MainThreadDispatcher;
using Vantor::Scripts::Common::UserLogServer::FirebaseLogServer;
using Vantor::Scripts::Common::UserLogServer::LogParameter;
using Strings = std::vector<std::string>;

namespace {

class FirebaseLogServerTest : public ::testing::Test {
 protected:
  lasso::test::AnalyticsHarness harness;
  FirebaseLogServer server;
  Strings Sent() const { return harness.services.Journal(); }
};

TEST_F(FirebaseLogServerTest, CallsBeforeReadinessAreSentInOrderByTheDispatcher) {
  server.LogEvent("first");
  server.LogEvent("second", "level", 3);
  server.SetUserProperty("total_earn", "120");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(server.QueuedCount(), 3u);

  server.InitComplete(true);
  EXPECT_TRUE(Sent().empty()) << "held calls run from the dispatcher, not inside InitComplete";
  EXPECT_EQ(MainThreadDispatcher::Drain(), 3u);
  EXPECT_EQ(Sent(), (Strings{"event first", "event second {level:long=3}", "property total_earn=120"}));
  EXPECT_EQ(server.QueuedCount(), 0u);
}

TEST_F(FirebaseLogServerTest, CallAfterReadinessIsSentInsideTheCall) {
  server.InitComplete(true);
  server.LogEvent("now", "placement", "X3RewardWin");
  EXPECT_EQ(Sent(), (Strings{"event now {placement:text=X3RewardWin}"}));
  EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
}

TEST_F(FirebaseLogServerTest, SecondReadinessSendsNothingAgain) {
  server.LogEvent("held");
  server.InitComplete(true);
  MainThreadDispatcher::Drain();
  server.InitComplete(true);
  MainThreadDispatcher::Drain();
  EXPECT_EQ(Sent(), (Strings{"event held"}));
}

TEST_F(FirebaseLogServerTest, NotReadyAtStartThenReadyStillFlushes) {
  server.LogEvent("a");
  server.InitComplete(false);
  server.LogEvent("b");
  MainThreadDispatcher::Drain();
  EXPECT_TRUE(Sent().empty());
  server.InitComplete(true);
  MainThreadDispatcher::Drain();
  EXPECT_EQ(Sent(), (Strings{"event a", "event b"}));
}

// A run whose service never becomes ready holds a bounded queue: the newest calls, in order.
TEST_F(FirebaseLogServerTest, TheHeldQueueKeepsTheNewestCallsWithinItsBound) {
  const size_t extra = 5;
  for (size_t i = 0; i < FirebaseLogServer::kMaxHeldCalls + extra; ++i) server.LogEvent("e", "n", static_cast<int>(i));
  EXPECT_EQ(server.QueuedCount(), FirebaseLogServer::kMaxHeldCalls);
  EXPECT_EQ(server.DroppedCount(), extra);
  server.InitComplete(true);
  MainThreadDispatcher::Drain();
  Strings sent = Sent();
  ASSERT_EQ(sent.size(), FirebaseLogServer::kMaxHeldCalls);
  EXPECT_EQ(sent.front(), "event e {n:long=" + std::to_string(extra) + "}");
  EXPECT_EQ(sent.back(), "event e {n:long=" + std::to_string(FirebaseLogServer::kMaxHeldCalls + extra - 1) + "}");
}

// Readiness lost after forwarding began must not strand calls for the rest of the run.
TEST_F(FirebaseLogServerTest, ReadyAgainAfterLosingReadinessSendsWhatWasHeldOnce) {
  server.InitComplete(true);
  server.LogEvent("direct");
  server.InitComplete(false);
  server.LogEvent("held1");
  server.LogEvent("held2");
  MainThreadDispatcher::Drain();
  EXPECT_EQ(Sent(), (Strings{"event direct"}));

  server.InitComplete(true);
  MainThreadDispatcher::Drain();
  server.InitComplete(true);
  MainThreadDispatcher::Drain();
  server.LogEvent("direct2");
  EXPECT_EQ(Sent(), (Strings{"event direct", "event held1", "event held2", "event direct2"}));
}

TEST_F(FirebaseLogServerTest, LogSceneNeverReachesTheService) {
  server.LogScene("Loading");
  server.InitComplete(true);
  server.LogScene("GamePlay");
  MainThreadDispatcher::Drain();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(server.QueuedCount(), 0u);
}

TEST_F(FirebaseLogServerTest, ParametersKeepTheirKindAndOrderAndUnknownKindsAreLeftOut) {
  server.LogEvent("level_win",
                  {LogParameter("level", 7), LogParameter("broken", static_cast<LogParameter::LogType>(9)),
                   LogParameter("time", 2.5f), LogParameter("who", "Captain")});
  server.LogEvent("pair", "p1", "v1", "p2", "v2");
  server.InitComplete(true);
  MainThreadDispatcher::Drain();
  EXPECT_EQ(Sent(), (Strings{"event level_win [level:long=7, time:double=2.5, who:text=Captain]",
                             "event pair [p1:text=v1, p2:text=v2]"}));
}

// Several threads log while readiness flips back and forth; the flips end on ready, after which every
// call must have arrived exactly once and nothing may be left held.
TEST_F(FirebaseLogServerTest, ConcurrentLoggingWhileReadinessFlipsDeliversEveryCallOnce) {
  // Within the held queue's bound even if every call lands while not ready.
  constexpr int kThreads = 4, kPerThread = static_cast<int>(FirebaseLogServer::kMaxHeldCalls / kThreads);
  std::atomic<int> loggers{kThreads};
  std::atomic<bool> flipping{true};
  std::atomic<int> flips{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Keep pace with the flipper, so switches really fall between the calls of every thread.
        while (flips < i / 20) std::this_thread::yield();
        server.LogEvent("e" + std::to_string(t) + "_" + std::to_string(i));
      }
      --loggers;
    });
  threads.emplace_back([&] {
    for (bool ready = true; loggers > 0; ready = !ready, ++flips) server.InitComplete(ready);
    server.InitComplete(true);
    flipping = false;
  });
  while (flipping) MainThreadDispatcher::Drain();  // this thread plays the frame loop
  for (auto& thread : threads) thread.join();
  MainThreadDispatcher::Drain();

  EXPECT_EQ(server.QueuedCount(), 0u);
  std::map<std::string, int> seen;
  for (const std::string& line : Sent()) ++seen[line];
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kPerThread));
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kPerThread; ++i) {
      std::string line = "event e" + std::to_string(t) + "_" + std::to_string(i);
      ASSERT_EQ(seen[line], 1) << line;
    }
}

}  // namespace
