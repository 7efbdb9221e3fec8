// Where all analytics traffic of the game starts: UserLogServer::LogServer(), built on first use as a
// fan-out over the concrete servers that _serverType selects (the analytics server only, normally).
// The server and its list live for the whole run; test harnesses rebuild them with ResetForTests().
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "game/analytics/IUserLog.h"

namespace Vantor::Scripts::Common::UserLogServer {

class UserLogServer {
 public:
  // Which concrete servers the fan-out holds; flags, combined with |.
  enum class ServerType : int32_t { Debug = 1, Firebase = 2 };

  UserLogServer() = delete;

  // The shared log server; built once, also when first reached from several threads at the same time.
  static IUserLog& LogServer();

  // Chooses the servers of the next build (before first access, or after ResetForTests).
  static void SetServerType(ServerType serverType);
  static ServerType GetServerType();
  // Drops the log server and the server list and restores the configured server type, so the next
  // access builds them anew. Only while no other thread logs and nobody holds the old reference.
  static void ResetForTests();

 private:
  static std::unique_ptr<IUserLog> ServerFactory();

  static std::mutex _mutex;  // guards the three fields below
  static std::unique_ptr<IUserLog> _logServer;
  static ServerType _serverType;
  static std::vector<std::unique_ptr<IUserLog>> _serverList;
};

constexpr UserLogServer::ServerType operator|(UserLogServer::ServerType a, UserLogServer::ServerType b) {
  return static_cast<UserLogServer::ServerType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(UserLogServer::ServerType value, UserLogServer::ServerType flag) {
  return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) != 0;
}

}  // namespace Vantor::Scripts::Common::UserLogServer
