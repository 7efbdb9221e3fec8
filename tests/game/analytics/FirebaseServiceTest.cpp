// The analytics bootstrap on the manual clock (1/60 s of real time a frame): when it reports, what a
// failed dependency check leaves out, and the order of its calls (check, report, console line, token
// subscription, remote fetch; then the held events and the token on the frame loop).
#include "game/analytics/FirebaseService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "platform/Reachability.h"
#include "game/analytics/UserLogServer.h"
#include "game/remoteconfig/TamberRemoteConfig.h"
#include "tests/game/analytics/RecordingServices.h"

namespace {

using Vantor::Scripts::Common::UserLogServer::UserLogServer;

// Notes each fetch in the analytics journal ("remote fetch 21600 s"); its information says nothing
// more is to be done, so the completion step logs only the outcome.
class NotingRemoteConfig : public engine::IRemoteConfigService {
 public:
  explicit NotingRemoteConfig(lasso::test::RecordingServices& journal) : _journal(journal) {}
  std::shared_future<void> FetchAsync(std::chrono::seconds lifetime) override {
    _journal.Note("remote fetch " + std::to_string(lifetime.count()) + " s");
    return Done();
  }
  std::shared_future<void> FetchAsync() override { return Done(); }
  std::shared_future<bool> ActivateAsync() override {
    std::promise<bool> p;
    p.set_value(false);
    return p.get_future().share();
  }
  std::shared_future<void> SetDefaultsAsync(std::map<std::string, engine::ConfigDefault>) override { return Done(); }
  engine::ConfigValue GetValue(std::string_view) const override { return {}; }
  std::vector<std::string> Keys() const override { return {}; }
  engine::ConfigInfo Info() const override {
    engine::ConfigInfo info;
    info.lastFetchStatus = engine::LastFetchStatus::Failure;
    return info;
  }
  void Shutdown() override {}

 private:
  static std::shared_future<void> Done() {
    std::promise<void> p;
    p.set_value();
    return p.get_future().share();
  }
  lasso::test::RecordingServices& _journal;
};

class FirebaseServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TamberRemoteConfig::ResetForTests();
    TamberRemoteConfig::UseService(std::make_shared<NotingRemoteConfig>(harness.services));
    harness.services.token = "tok123";
    UserLogServer::LogServer().LogEvent("early");  // held until the service reports ready
    // Held, so the frames between the question and the answer can be seen: a check that answered at
    // once could end the routine in the frame that asked.
    harness.services.HoldCheck();
  }
  void TearDown() override {
    harness.services.ReleaseCheck();  // a test that stopped early leaves no worker waiting
    TamberRemoteConfig::ResetForTests();
  }

  const std::vector<std::string> Journal() const { return harness.services.Journal(); }
  bool Journaled(const std::string& line) const {
    auto j = Journal();
    return std::find(j.begin(), j.end(), line) != j.end();
  }
  FirebaseService* Service() { return world.FindObjectOfType<FirebaseService>(); }
  // Runs frames until the dependency check is asked for (at most `limit`); returns the frames run.
  int FramesUntilCheck(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      world.Frame();
      if (Service()->phase() == FirebaseService::Phase::CheckingDependencies) return frame;
    }
    return -1;
  }
  // The check runs on a worker, held by the double: while it is out the frames only ask, and once it
  // answers the first frame that finds the answer reports.
  void ExpectReportInTheFrameAfterTheCheckAnswers() {
    ASSERT_TRUE(harness.services.WaitForCheck());
    world.Frames(5);
    EXPECT_EQ(Service()->phase(), FirebaseService::Phase::CheckingDependencies);
    EXPECT_FALSE(log.Contains("Firebase initialize : True") || log.Contains("Firebase initialize : False"))
        << "not before a frame sees the answer";
    harness.services.ReleaseCheck();
    // The answer reaches the routine's future a moment after the check returns (later on a loaded
    // machine): frames run until one finds it. The limit only ends a hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Service()->phase() != FirebaseService::Phase::Ended && std::chrono::steady_clock::now() < limit) {
      world.Frame();
      std::this_thread::yield();
    }
    EXPECT_EQ(Service()->phase(), FirebaseService::Phase::Ended);
    EXPECT_TRUE(log.Contains("Firebase initialize : True") || log.Contains("Firebase initialize : False"));
  }

  lasso::test::AnalyticsHarness harness;
  engine::LogCapture log;
  engine::World world;
};

TEST_F(FirebaseServiceTest, OnlineAtStartItReportsAfterASecondAndTheCheck) {
  engine::ScopedReachability online(true);
  FirebaseService::CreatePersistent(world);
  // 1 s of real time is 60 frames of 1/60 s (a hair more or less in floating point).
  int frames = FramesUntilCheck(600);
  EXPECT_GE(frames, 59);
  EXPECT_LE(frames, 61);
  ExpectReportInTheFrameAfterTheCheckAnswers();
  EXPECT_TRUE(log.Contains("Firebase initialize : True"));
  EXPECT_TRUE(Service()->fixResult());
}

TEST_F(FirebaseServiceTest, OfflineForTenSecondsItReportsWithinASecondOfGoingOnline) {
  engine::ScopedReachability offline(false);
  FirebaseService::CreatePersistent(world);
  world.Frames(600);
  EXPECT_EQ(Service()->phase(), FirebaseService::Phase::WaitingForNetwork);
  EXPECT_FALSE(Journaled("check dependencies")) << "no check without a network";
  EXPECT_FALSE(Journaled("event early")) << "events stay held";
  engine::Reachability::Force(true);
  int frames = FramesUntilCheck(600);
  ASSERT_GT(frames, 0);
  EXPECT_LE(frames, 61) << "the next 1 s test finds the network";
  ExpectReportInTheFrameAfterTheCheckAnswers();
  EXPECT_TRUE(log.Contains("Firebase initialize : True"));
}

// A failed check holds the events back and fetches nothing; it is asked again 30 s later (real
// time), and the first check that succeeds sends what was held, then fetches.
TEST_F(FirebaseServiceTest, AFailedCheckHoldsEverythingBackUntilALaterCheckSucceeds) {
  engine::ScopedReachability online(true);
  harness.services.dependencyStatus = engine::DependencyStatus::UnavailableMissing;
  harness.services.ReleaseCheck();  // the checks answer at once here
  FirebaseService::CreatePersistent(world);
  // Frames until `done`; the checks answer on a worker, so a frame may or may not see the answer yet.
  // The limit only ends a hang.
  auto runUntil = [&](const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < limit) world.Frame();
    ASSERT_TRUE(done());
  };
  // Counted when a check starts, so a check that answers within its own frame is not missed.
  runUntil([&] { return Service()->checks() == 1; });
  runUntil([&] { return Service()->phase() == FirebaseService::Phase::Ended; });
  world.Frames(300);
  TamberRemoteConfig::WaitForWorkers();
  EXPECT_TRUE(log.Contains("Firebase initialize : False"));
  EXPECT_FALSE(log.Contains("Fetching data..."));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"check dependencies"})) << "no token, no fetch, events held";
  EXPECT_FALSE(Service()->fixResult());

  // The second check, 30 s after the first report, fails too; the third, 60 s after that, succeeds.
  world.Frames(static_cast<int>((FirebaseService::kFirstRetrySeconds - 5) * 60) - 2);
  EXPECT_EQ(Service()->checks(), 1) << "not before 30 s";
  runUntil([&] { return Service()->checks() == 2; });
  runUntil([&] { return Service()->phase() == FirebaseService::Phase::Ended; });
  EXPECT_FALSE(Service()->fixResult());
  harness.services.dependencyStatus = engine::DependencyStatus::Available;
  world.Frames(static_cast<int>(2 * FirebaseService::kFirstRetrySeconds * 60) - 2);
  EXPECT_EQ(Service()->checks(), 2) << "the wait doubles";
  runUntil([&] { return Service()->fixResult(); });
  world.Frames(5);  // the held event goes out through the dispatcher
  TamberRemoteConfig::WaitForWorkers();
  EXPECT_TRUE(log.Contains("Firebase initialize : True"));
  EXPECT_TRUE(Journaled("event early")) << "held since the start, sent once a check succeeded";
  EXPECT_TRUE(Journaled("subscribe token"));
}

TEST_F(FirebaseServiceTest, TheCallsComeInOrderAndTheHeldEventsAndTokenFollowOnTheFrameLoop) {
  engine::ScopedReachability online(true);
  // For each journal line: was the console line written by then?
  std::vector<bool> reportedBefore;
  harness.services.onCall = [&] { reportedBefore.push_back(log.Contains("Firebase initialize : True")); };
  FirebaseService::CreatePersistent(world);
  ASSERT_GT(FramesUntilCheck(600), 0);
  ExpectReportInTheFrameAfterTheCheckAnswers();
  TamberRemoteConfig::WaitForWorkers();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"check dependencies", "subscribe token", "remote fetch 21600 s"}))
      << "the held event and the token wait for the frame loop";
  EXPECT_EQ(engine::MainThreadDispatcher::Pending(), 2u) << "the flushed event, then the token";
  world.Frame();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"check dependencies", "subscribe token", "remote fetch 21600 s",
                                                 "event early", "uninstall token tok123"}));
  EXPECT_EQ(reportedBefore, (std::vector<bool>{false, true, true, true, true}));
  EXPECT_TRUE(log.Contains("Fetching data..."));
  UserLogServer::LogServer().LogEvent("late");
  EXPECT_EQ(Journal().back(), "event late") << "from now on events go out at once";
}

}  // namespace
