// Test doubles for the analytics and attribution services: every call is written to one journal as a
// line of text, in arrival order, so tests compare whole sequences ("event level_start [level:long=3]").
// Thread-safe, because direct calls arrive on the logging threads. AnalyticsHarness installs them.
#pragma once

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "game/analytics/UserLogServer.h"

namespace lasso::test {

// "name:long=5", "name:text=abc", "name:double=1.5" (shortest round-trip form).
inline std::string Describe(const engine::AnalyticsParameter& p) {
  struct {
    std::string operator()(int64_t v) const { return ":long=" + std::to_string(v); }
    std::string operator()(const std::string& v) const { return ":text=" + v; }
    std::string operator()(double v) const {
      char buf[32];
      auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
      return ":double=" + std::string(buf, end);
    }
  } kind;
  return p.name + std::visit(kind, p.value);
}

class RecordingServices : public engine::IAnalyticsService, public engine::IAttributionService {
 public:
  // "property name=value"
  void SetUserProperty(std::string_view name, std::string_view value) override {
    Add("property " + std::string(name) + "=" + std::string(value));
  }
  // "event name"
  void LogEvent(std::string_view name) override { Add("event " + std::string(name)); }
  // "event name [a:long=1, b:text=x]"
  void LogEvent(std::string_view name, const std::vector<engine::AnalyticsParameter>& parameters) override {
    std::string line = "event " + std::string(name) + " [";
    for (size_t i = 0; i < parameters.size(); ++i) line += (i ? ", " : "") + Describe(parameters[i]);
    Add(line + "]");
  }
  // "event name {a:long=1}": the one-parameter overloads of the service
  void LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue) override {
    Add("event " + std::string(name) + " {" + Describe({std::string(parameterName), parameterValue}) + "}");
  }
  void LogEvent(std::string_view name, std::string_view parameterName,
                std::string_view parameterValue) override {
    Add("event " + std::string(name) + " {" +
        Describe({std::string(parameterName), std::string(parameterValue)}) + "}");
  }
  // "attribution name {key=value, ...}"
  void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
    std::string line = "attribution " + std::string(name) + " {";
    bool first = true;
    for (const auto& [key, value] : values) {
      line += (first ? "" : ", ") + key + "=" + value;
      first = false;
    }
    Add(line + "}");
  }

  // "check dependencies", answered with dependencyStatus (on the checking thread); while the check
  // is held, the answer waits for ReleaseCheck.
  engine::DependencyStatus CheckDependencies() override {
    Add("check dependencies");
    std::unique_lock lock(_mutex);
    _checkAsked = true;
    _changed.notify_all();
    _changed.wait(lock, [this] { return !_checkHeld; });
    return dependencyStatus;
  }
  // Keeps the next checks from answering until ReleaseCheck, so a test sees the frames between the
  // question and the answer; a check that answered at once would leave nothing to see.
  void HoldCheck() {
    std::lock_guard lock(_mutex);
    _checkHeld = true;
  }
  void ReleaseCheck() {
    std::lock_guard lock(_mutex);
    _checkHeld = false;
    _changed.notify_all();
  }
  // Waits until a check has been asked for (false if none was within `limit`, which only bounds a hang).
  bool WaitForCheck(std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, limit, [this] { return _checkAsked; });
  }
  // "subscribe token"; a set `token` then reaches the handler through the dispatcher, as from a sink.
  void SubscribeTokenReceived(std::function<void(const std::string&)> handler) override {
    Add("subscribe token");
    if (!token.empty()) engine::MainThreadDispatcher::Post([handler, t = token] { handler(t); });
  }
  // "uninstall token TOKEN"
  void UpdateServerUninstallToken(std::string_view value) override { Add("uninstall token " + std::string(value)); }
  // Any other line, from another double sharing the journal.
  void Note(std::string line) { Add(std::move(line)); }

  std::vector<std::string> Journal() const {
    std::lock_guard lock(_mutex);
    return _journal;
  }
  void Clear() {
    std::lock_guard lock(_mutex);
    _journal.clear();
  }

  // Runs at every call, before it is recorded (to look at what else happened by then).
  std::function<void()> onCall;
  std::atomic<engine::DependencyStatus> dependencyStatus{engine::DependencyStatus::Available};
  std::string token;  // the messaging token handed to subscribers; none when empty

 private:
  void Add(std::string line) {
    if (onCall) onCall();
    std::lock_guard lock(_mutex);
    _journal.push_back(std::move(line));
  }

  mutable std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<std::string> _journal;
  bool _checkHeld = false;
  bool _checkAsked = false;
};

// Everything analytics touches, fresh for one test and put back after it: recording services, an
// in-memory store, a log server built anew and an empty dispatcher queue.
class AnalyticsHarness {
 public:
  AnalyticsHarness() : _analytics(services), _attribution(services), _prefs(store) { Reset(); }
  ~AnalyticsHarness() { Reset(); }
  AnalyticsHarness(const AnalyticsHarness&) = delete;
  AnalyticsHarness& operator=(const AnalyticsHarness&) = delete;

  RecordingServices services;
  engine::MemoryStore store;

 private:
  static void Reset() {
    Vantor::Scripts::Common::UserLogServer::UserLogServer::ResetForTests();
    engine::MainThreadDispatcher::Clear();
  }

  engine::ScopedAnalyticsService _analytics;
  engine::ScopedAttributionService _attribution;
  engine::ScopedPrefs _prefs;
};

}  // namespace lasso::test
