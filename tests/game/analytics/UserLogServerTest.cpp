// The shared log server: which servers the factory builds, the fan-out order, and that a harness can
// rebuild it between tests.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/log/Log.h"
#include "game/analytics/UserLogServer.h"
#include "tests/game/analytics/RecordingServices.h"

using engine::MainThreadDispatcher;
using Vantor::Scripts::Common::UserLogServer::IUserLog;
using Vantor::Scripts::Common::UserLogServer::UserLogServer;
using Strings = std::vector<std::string>;

namespace {

// Exercises the process-wide log server through UserLogServer's static calls, with the recording
// services on one side and a console capture on the other. The server type is chosen before the
// server is first obtained, readiness is then reported, and held events leave only when the
// dispatcher is drained. Because the server is shared state, the harness resets it around each
// test.
class UserLogServerTest : public ::testing::Test {
 protected:
  lasso::test::AnalyticsHarness harness;
  engine::LogCapture console;
};

TEST_F(UserLogServerTest, ConfiguredServerHoldsCallsForTheServiceAndWritesNoConsoleLine) {
  EXPECT_EQ(UserLogServer::GetServerType(), UserLogServer::ServerType::Firebase);
  IUserLog& server = UserLogServer::LogServer();
  server.LogEvent("held");
  EXPECT_TRUE(harness.services.Journal().empty());
  server.InitComplete(true);
  MainThreadDispatcher::Drain();
  EXPECT_EQ(harness.services.Journal(), (Strings{"event held"}));
  // With only the Firebase type configured, the same event must leave no console line.
  EXPECT_TRUE(console.Lines().empty());
}

TEST_F(UserLogServerTest, DebugAndFirebaseFanOutReachesTheConsoleFirst) {
  UserLogServer::SetServerType(UserLogServer::ServerType::Debug | UserLogServer::ServerType::Firebase);
  IUserLog& server = UserLogServer::LogServer();
  // Ready beforehand, so the event reaches the service inside LogEvent and the hook sees the
  // console as it stands at that moment.
  server.InitComplete(true);
  // Were the service called first, the hook would store 0 and the final check for 1 would fail.
  size_t consoleLinesAtServiceCall = 0;
  harness.services.onCall = [&] { consoleLinesAtServiceCall = console.Lines().size(); };

  server.LogEvent("level_start", "level", 1);
  EXPECT_EQ(console.Lines(), (Strings{"<color=#00FFA3>Mock log: level_start param: level 1</color>"}));
  EXPECT_EQ(harness.services.Journal(), (Strings{"event level_start {level:long=1}"}));
  EXPECT_EQ(consoleLinesAtServiceCall, 1u) << "the console line is written before the service call";
}

TEST_F(UserLogServerTest, ResetForTestsBuildsAFreshServerWithTheConfiguredType) {
  UserLogServer::SetServerType(UserLogServer::ServerType::Debug);
  UserLogServer::LogServer().InitComplete(true);
  UserLogServer::ResetForTests();

  EXPECT_EQ(UserLogServer::GetServerType(), UserLogServer::ServerType::Firebase);
  UserLogServer::LogServer().LogEvent("after_reset");
  // Drained so that an event wrongly queued for sending would show up in the journal as well.
  MainThreadDispatcher::Drain();
  EXPECT_TRUE(harness.services.Journal().empty()) << "a fresh analytics server is not ready yet";
  EXPECT_TRUE(console.Lines().empty()) << "the console server of the old build is gone";
}

TEST_F(UserLogServerTest, ConcurrentFirstAccessBuildsOneServer) {
  // Sized up front: each thread writes only its own element, so the vector needs no lock.
  std::vector<IUserLog*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = &UserLogServer::LogServer(); });
  for (auto& thread : threads) thread.join();
  // Equal addresses collapse in the set, so a second server built in a race would make the size 2.
  EXPECT_EQ(std::set<IUserLog*>(seen.begin(), seen.end()).size(), 1u);
}

}  // namespace
