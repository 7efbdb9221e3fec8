// The factory and the lifetime of the shared log server. Built under a lock on first access; the
// lock is cheap next to an analytics call and keeps ResetForTests simple.
#include "game/analytics/UserLogServer.h"

#include "game/analytics/FirebaseLogServer.h"
#include "game/analytics/MockLogServer.h"
#include "game/analytics/MultiLogServer.h"

namespace Vantor::Scripts::Common::UserLogServer {
namespace {
// The shipped configuration: the analytics server alone. Debug adds the console server in front.
constexpr UserLogServer::ServerType kConfiguredServerType = UserLogServer::ServerType::Firebase;
}  // namespace

std::mutex UserLogServer::_mutex;
std::unique_ptr<IUserLog> UserLogServer::_logServer;
UserLogServer::ServerType UserLogServer::_serverType = kConfiguredServerType;
std::vector<std::unique_ptr<IUserLog>> UserLogServer::_serverList;

IUserLog& UserLogServer::LogServer() {
  std::lock_guard lock(_mutex);
  if (!_logServer) _logServer = ServerFactory();
  return *_logServer;
}

// Runs with _mutex held.
std::unique_ptr<IUserLog> UserLogServer::ServerFactory() {
  if (HasFlag(_serverType, ServerType::Debug)) _serverList.push_back(std::make_unique<MockLogServer>());
  if (HasFlag(_serverType, ServerType::Firebase))
    _serverList.push_back(std::make_unique<FirebaseLogServer>());
  return std::make_unique<MultiLogServer>(_serverList);
}

void UserLogServer::SetServerType(ServerType serverType) {
  std::lock_guard lock(_mutex);
  _serverType = serverType;
}

UserLogServer::ServerType UserLogServer::GetServerType() {
  std::lock_guard lock(_mutex);
  return _serverType;
}

void UserLogServer::ResetForTests() {
  std::lock_guard lock(_mutex);
  _logServer.reset();  // the fan-out first: it refers to the list
  _serverList.clear();
  _serverType = kConfiguredServerType;
}

}  // namespace Vantor::Scripts::Common::UserLogServer
