// The fan-out log server: every call goes to each server of a list, in list order. The list belongs
// to whoever built this server (UserLogServer) and must outlive it; it is read, not copied.
#pragma once

#include <memory>
#include <vector>

#include "game/analytics/IUserLog.h"

namespace Vantor::Scripts::Common::UserLogServer {

class MultiLogServer : public IUserLog {
 public:
  using ServerList = std::vector<std::unique_ptr<IUserLog>>;

  explicit MultiLogServer(const ServerList& serverList) : _serverList(serverList) {}

  // An exception from one server stops the fan-out of that call and reaches the caller.
  void LogEvent(const std::string& key) override;
  void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override;
  void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) override;
  void LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& parameterValue) override;
  void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                const std::string& param2, const std::string& value2) override;
  void LogScene(const std::string& sceneName) override;
  void SetUserProperty(const std::string& name, const std::string& val) override;
  void InitComplete(bool isComplete) override;

 private:
  const ServerList& _serverList;
};

}  // namespace Vantor::Scripts::Common::UserLogServer
