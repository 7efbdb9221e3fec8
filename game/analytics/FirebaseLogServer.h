// The log server in front of the analytics service. Until the service reports ready, every call is
// held in a queue; each switch to ready hands the held calls, in order, to the main-thread dispatcher,
// and while ready calls go to the service at once, on the caller's thread. The queue keeps the
// newest kMaxHeldCalls: a run whose service never becomes ready must not grow without end.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "game/analytics/IUserLog.h"

namespace Vantor::Scripts::Common::UserLogServer {

class FirebaseLogServer : public IUserLog {
 public:
  FirebaseLogServer();
  FirebaseLogServer(const FirebaseLogServer&) = delete;
  FirebaseLogServer& operator=(const FirebaseLogServer&) = delete;

  void LogEvent(const std::string& key) override;
  void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override;
  void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) override;
  void LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& parameterValue) override;
  void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                const std::string& param2, const std::string& value2) override;
  // Scene names are not analytics events; ignored in every state.
  void LogScene(const std::string& sceneName) override;
  void SetUserProperty(const std::string& name, const std::string& val) override;
  // false: hold calls from now on. true after not ready: send what is held, once, then forward.
  void InitComplete(bool isComplete) override;

  // About 2 kB a held level event with its parameters: the queue stays under 1 MB.
  static constexpr size_t kMaxHeldCalls = 400;

  // Calls held until the service is ready (diagnostics, tests).
  size_t QueuedCount() const;
  // Held calls let go to keep the queue within its bound, oldest first.
  size_t DroppedCount() const;

 private:
  using DeferredCall = std::function<void()>;

  // Fires its observers on every switch from not ready to ready (never twice for one switch).
  class ReadySignal {
   public:
    void Subscribe(std::function<void()> observer) { _observers.push_back(std::move(observer)); }
    void OnNext() const {
      for (const auto& observer : _observers) observer();
    }

   private:
    std::vector<std::function<void()>> _observers;
  };

  // Runs the call at once when ready, else queues it; the readiness test and the enqueue are one step.
  void Send(DeferredCall call);
  // Moves every held call to the dispatcher, in queue order. Runs with _mutex held.
  void Flush();

  // One lock for enqueue, the readiness switch and the flush, so a call racing a switch is either
  // flushed or sent directly, never lost or sent twice. Service calls are made outside it.
  mutable std::mutex _mutex;
  ReadySignal subject;
  std::deque<DeferredCall> queueEvent;
  bool IsCompleted = false;  // the analytics service is ready
  size_t _dropped = 0;
};

}  // namespace Vantor::Scripts::Common::UserLogServer
