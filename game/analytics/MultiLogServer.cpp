// Fan-out of every log-server call, in list order. The list is fixed once the log server is built,
// so it is read without a lock.
#include "game/analytics/MultiLogServer.h"

namespace Vantor::Scripts::Common::UserLogServer {

// Every call is a plain loop on the caller's thread that hands the same arguments to one server
// after another, and it returns when the last has finished. With both server flags set, the
// console line is therefore written before the analytics server sees the call. An empty list, as
// built when neither flag is set, makes all calls do nothing.
void MultiLogServer::LogEvent(const std::string& key) {
  for (const auto& server : _serverList) server->LogEvent(key);
}

void MultiLogServer::LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) {
  for (const auto& server : _serverList) server->LogEvent(name, parameters);
}

void MultiLogServer::LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) {
  for (const auto& server : _serverList) server->LogEvent(name, parameterName, parameterValue);
}

void MultiLogServer::LogEvent(const std::string& name, const std::string& parameterName,
                              const std::string& parameterValue) {
  for (const auto& server : _serverList) server->LogEvent(name, parameterName, parameterValue);
}

void MultiLogServer::LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                              const std::string& param2, const std::string& value2) {
  for (const auto& server : _serverList) server->LogEvent(name, param1, value1, param2, value2);
}

void MultiLogServer::LogScene(const std::string& sceneName) {
  for (const auto& server : _serverList) server->LogScene(sceneName);
}

void MultiLogServer::SetUserProperty(const std::string& name, const std::string& val) {
  for (const auto& server : _serverList) server->SetUserProperty(name, val);
}

// Passes false on as well as true, since FirebaseLogServer goes back to holding calls on false. On
// a switch to true it hands its queue to the dispatcher inside this loop.
void MultiLogServer::InitComplete(bool isComplete) {
  for (const auto& server : _serverList) server->InitComplete(isComplete);
}

}  // namespace Vantor::Scripts::Common::UserLogServer
