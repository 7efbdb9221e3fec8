// The console log server's line for each call, as a developer reads it in the log.
#include <gtest/gtest.h>

#include <functional>

#include "engine/log/Log.h"
#include "game/analytics/MockLogServer.h"

using Vantor::Scripts::Common::UserLogServer::IUserLog;
using Vantor::Scripts::Common::UserLogServer::LogParameter;
using Vantor::Scripts::Common::UserLogServer::MockLogServer;

namespace {

// Runs a table of calls, each against its own MockLogServer and log capture, and compares the
// captured lines with the expected list. The calls go through IUserLog, so the interface picks the
// overload. An empty list, as for readiness, demands that the call writes nothing.
struct Case {
  const char* what;
  std::function<void(IUserLog&)> call;
  std::vector<std::string> lines;
};

// The closing tag follows the whole message, so a message ending in a newline puts the tag on the
// next row while still counting as one captured line.
std::string Line(const std::string& message) { return "<color=#00FFA3>Mock log: " + message + "</color>"; }

TEST(MockLogServerTest, WritesOneConsoleLinePerCallInItsFormat) {
  const Case cases[] = {
      {"key", [](IUserLog& s) { s.LogEvent("tutorial_begin"); }, {Line("tutorial_begin")}},
      {"parameters",
       [](IUserLog& s) {
         // Each parameter adds its ToString() text and a newline, the last one too: 4 becomes
         // "level Long 4\n".
         s.LogEvent("level_win", {LogParameter("level", 4), LogParameter("time", 1.5)});
       },
       {Line("level_win\nlevel Long 4\ntime Double 1.5\n")}},
      {"no parameters",
       [](IUserLog& s) { s.LogEvent("empty", std::vector<LogParameter>{}); },
       {Line("empty\n")}},
      {"int",
       [](IUserLog& s) { s.LogEvent("level_start", "level", -2); },
       {Line("level_start param: level -2")}},
      {"text", [](IUserLog& s) { s.LogEvent("shop", "item", "rope_3"); }, {Line("shop param: item rope_3")}},
      {"two texts",
       [](IUserLog& s) { s.LogEvent("ad", "format", "banner", "network", "max"); },
       {Line("ad param: (format-banner) , (network-max)")}},
      {"scene", [](IUserLog& s) { s.LogScene("GamePlay"); }, {Line("Scene GamePlay")}},
      {"property",
       [](IUserLog& s) { s.SetUserProperty("total_earn", "50"); },
       {Line("SetProperty total_earn50")}},
      {"readiness", [](IUserLog& s) { s.InitComplete(true); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so lines from earlier cases cannot enter the comparison.
    engine::LogCapture capture;
    MockLogServer server;
    c.call(server);
    EXPECT_EQ(capture.Lines(), c.lines);
  }
}

}  // namespace
