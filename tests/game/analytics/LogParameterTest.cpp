// LogParameter's two outward forms: the service parameter it converts to and its console text.
#include <gtest/gtest.h>

#include "game/analytics/LogParameter.h"
#include "tests/game/analytics/RecordingServices.h"

using Vantor::Scripts::Common::UserLogServer::LogParameter;

namespace {

struct Case {
  LogParameter parameter;
  std::string service;  // Describe() of GetFirebaseParameter, "" when there is none
  std::string text;     // ToString()
};

TEST(LogParameterTest, ConvertsToTheServiceParameterOfItsKindAndPrintsItsFields) {
  const Case cases[] = {
      {LogParameter("level", 12), "level:long=12", "level Long 12"},
      {LogParameter("coins", int64_t{-9000000000}), "coins:long=-9000000000", "coins Long -9000000000"},
      {LogParameter("placement", "X3RewardWin"), "placement:text=X3RewardWin",
       "placement String X3RewardWin"},
      {LogParameter("empty", std::string()), "empty:text=", "empty String "},
      {LogParameter("time", 2.5f), "time:double=2.5", "time Double 2.5"},
      {LogParameter("value", 0.1), "value:double=0.1", "value Double 0.1"},
      // A kind outside LogType: no service parameter, and the text has the name and the kind's number.
      {LogParameter("odd", static_cast<LogParameter::LogType>(3)), "", "odd 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto converted = c.parameter.GetFirebaseParameter();
    EXPECT_EQ(converted ? lasso::test::Describe(*converted) : "", c.service);
    EXPECT_EQ(c.parameter.ToString(), c.text);
  }
}

}  // namespace
