// Message formats of the console log server. They are read by people and by tests, so they stay
// exactly as they are, including the missing separator of SetProperty.
#include "game/analytics/MockLogServer.h"

#include "engine/log/Log.h"

namespace Vantor::Scripts::Common::UserLogServer {

// The logging calls each build one text and pass it to this function, which alone adds the colour
// tag and prefix before the engine log gets it. Nothing is queued, so lines appear whether or not
// the analytics service is ready.
void MockLogServer::Write(const std::string& message) {
  engine::Log::Info("<color=#00FFA3>Mock log: " + message + "</color>");
}

void MockLogServer::LogEvent(const std::string& key) { Write(key); }

void MockLogServer::LogEvent(const std::string& key, const std::vector<LogParameter>& parameters) {
  std::string message = key + "\n";
  // Each parameter ends with its own line break: key "win" with an integer "level" of 3 gives
  // "win", then "level Long 3", and the closing tag lands on a line of its own.
  for (const LogParameter& p : parameters) message += p.ToString() + "\n";
  Write(message);
}

void MockLogServer::LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) {
  Write(name + " param: " + parameterName + " " + std::to_string(parameterValue));
}

void MockLogServer::LogEvent(const std::string& name, const std::string& parameterName,
                             const std::string& parameterValue) {
  Write(name + " param: " + parameterName + " " + parameterValue);
}

void MockLogServer::LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                             const std::string& param2, const std::string& value2) {
  Write(name + " param: (" + param1 + "-" + value1 + ") , (" + param2 + "-" + value2 + ")");
}

void MockLogServer::LogScene(const std::string& sceneName) { Write("Scene " + sceneName); }

void MockLogServer::SetUserProperty(const std::string& name, const std::string& val) {
  Write("SetProperty " + name + val);
}

// Readiness has no effect here, because this server holds no calls that it could release.
void MockLogServer::InitComplete(bool) {}

}  // namespace Vantor::Scripts::Common::UserLogServer
