// The contract of every log server: named events with typed parameters, user properties, scene names
// and the analytics service's readiness. Log servers report nothing back; a call is sent, held or ignored.
#pragma once

#include <string>
#include <vector>

#include "game/analytics/LogParameter.h"

namespace Vantor::Scripts::Common::UserLogServer {

class IUserLog {
 public:
  virtual ~IUserLog() = default;

  virtual void LogEvent(const std::string& key) = 0;
  // Parameters are sent in the given order.
  virtual void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName,
                        const std::string& parameterValue) = 0;
  virtual void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                        const std::string& param2, const std::string& value2) = 0;
  virtual void LogScene(const std::string& sceneName) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& val) = 0;
  // The analytics service says whether it may be used from now on.
  virtual void InitComplete(bool isComplete) = 0;
};

}  // namespace Vantor::Scripts::Common::UserLogServer
