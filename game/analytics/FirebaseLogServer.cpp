// Deferred forwarding to the analytics service. A held call captures its arguments by value and looks
// the service up when it runs, so it never refers to this server or to a service that was replaced.
#include "game/analytics/FirebaseLogServer.h"

#include "platform/AnalyticsService.h"
#include "engine/services/MainThreadDispatcher.h"

namespace Vantor::Scripts::Common::UserLogServer {
namespace {

engine::IAnalyticsService& Service() { return engine::AnalyticsService::Current(); }

std::vector<engine::AnalyticsParameter> ToServiceParameters(const std::vector<LogParameter>& parameters) {
  std::vector<engine::AnalyticsParameter> converted;
  converted.reserve(parameters.size());
  // A parameter of an unknown kind has no service form; the event still goes out with the others.
  for (const LogParameter& p : parameters)
    if (auto parameter = p.GetFirebaseParameter()) converted.push_back(std::move(*parameter));
  return converted;
}

}  // namespace

FirebaseLogServer::FirebaseLogServer() {
  subject.Subscribe([this] { Flush(); });
}

void FirebaseLogServer::Send(DeferredCall call) {
  {
    std::lock_guard lock(_mutex);
    if (!IsCompleted) {
      if (queueEvent.size() >= kMaxHeldCalls) {
        queueEvent.pop_front();
        ++_dropped;
      }
      queueEvent.push_back(std::move(call));
      return;
    }
  }
  call();
}

void FirebaseLogServer::Flush() {
  while (!queueEvent.empty()) {
    DeferredCall call = std::move(queueEvent.front());
    queueEvent.pop_front();
    if (call) engine::MainThreadDispatcher::Post(std::move(call));
  }
}

void FirebaseLogServer::LogEvent(const std::string& key) {
  Send([key] { Service().LogEvent(key); });
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) {
  // Converted before the readiness test, so a held call keeps the service's parameter objects.
  Send([name, converted = ToServiceParameters(parameters)] { Service().LogEvent(name, converted); });
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& parameterName,
                                 int parameterValue) {
  Send([name, parameterName, parameterValue] {
    Service().LogEvent(name, parameterName, static_cast<int64_t>(parameterValue));
  });
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue) {
  Send([name, parameterName, parameterValue] {
    Service().LogEvent(name, std::string_view(parameterName), std::string_view(parameterValue));
  });
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& param1,
                                 const std::string& value1, const std::string& param2,
                                 const std::string& value2) {
  std::vector<engine::AnalyticsParameter> parameters{{param1, value1}, {param2, value2}};
  Send([name, parameters = std::move(parameters)] { Service().LogEvent(name, parameters); });
}

void FirebaseLogServer::LogScene(const std::string&) {}

void FirebaseLogServer::SetUserProperty(const std::string& name, const std::string& val) {
  Send([name, val] { Service().SetUserProperty(name, val); });
}

void FirebaseLogServer::InitComplete(bool isComplete) {
  std::lock_guard lock(_mutex);
  bool becomesReady = isComplete && !IsCompleted;
  IsCompleted = isComplete;
  if (becomesReady) subject.OnNext();
}

size_t FirebaseLogServer::DroppedCount() const {
  std::lock_guard lock(_mutex);
  return _dropped;
}

size_t FirebaseLogServer::QueuedCount() const {
  std::lock_guard lock(_mutex);
  return queueEvent.size();
}

}  // namespace Vantor::Scripts::Common::UserLogServer
