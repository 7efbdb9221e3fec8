// The console log server for debugging: every call becomes one engine log line
// "<color=#00FFA3>Mock log: …</color>"; nothing is sent anywhere.
#pragma once

#include "game/analytics/IUserLog.h"

namespace Vantor::Scripts::Common::UserLogServer {

class MockLogServer : public IUserLog {
 public:
  void LogEvent(const std::string& key) override;
  void LogEvent(const std::string& key, const std::vector<LogParameter>& parameters) override;
  void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) override;
  void LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& parameterValue) override;
  void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                const std::string& param2, const std::string& value2) override;
  void LogScene(const std::string& sceneName) override;
  void SetUserProperty(const std::string& name, const std::string& val) override;
  void InitComplete(bool isComplete) override;

 private:
  static void Write(const std::string& message);
};

}  // namespace Vantor::Scripts::Common::UserLogServer
