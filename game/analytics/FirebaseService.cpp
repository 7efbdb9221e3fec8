// The start-up routine: 1 s of real time, then 1 s steps until there is a network, then the
// dependency check on a worker thread, tested once a frame, then the report and what follows it.
#include "game/analytics/FirebaseService.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/Reachability.h"
#include "engine/util/Background.h"
#include "game/analytics/UserLogServer.h"
#include "game/remoteconfig/TamberRemoteConfig.h"

bool FirebaseService::InternetAvailable() const { return engine::Reachability::IsReachable(); }

void FirebaseService::OnTokenReceived(const void*, const std::string& token) {
  engine::AttributionService::Current().UpdateServerUninstallToken(token);
}

FirebaseService* FirebaseService::CreatePersistent(engine::World& world) {
  engine::GameObject* holder = world.CreateGameObject("FirebaseService");
  world.DontDestroyOnLoad(holder);
  return holder->AddComponent<FirebaseService>();
}

void FirebaseService::Awake() { StartCoroutine(StartUp()); }

engine::Routine FirebaseService::StartUp() {
  co_await engine::WaitForSecondsRealtime{1};
  _phase = Phase::WaitingForNetwork;
  while (!InternetAvailable()) co_await engine::WaitForSecondsRealtime{1};
  // A failed check is asked again after 30 s of real time, then 60, 120, … at most 10 min apart:
  // the events held since the start go out once one succeeds, instead of waiting all run.
  for (double retry = kFirstRetrySeconds;; retry = std::min(2 * retry, kLongestRetrySeconds)) {
    _phase = Phase::CheckingDependencies;
    ++_checks;
    // The check may touch the disk: a worker runs it, the frame loop only asks whether it is done.
    std::future<engine::DependencyStatus> check =
        engine::RunInBackground([] { return engine::AnalyticsService::Current().CheckDependencies(); });
    engine::WaitUntil checked{[&check] { return engine::BackgroundDone(check); }};
    co_await checked;
    try {
      _fixResult = check.get() == engine::DependencyStatus::Available;
    } catch (const std::exception&) {
      _fixResult = false;  // a check that faults counts as failed
    }

    _phase = Phase::Ended;
    Vantor::Scripts::Common::UserLogServer::UserLogServer::LogServer().InitComplete(_fixResult);
    engine::Log::Info(std::string("Firebase initialize : ") + (_fixResult ? "True" : "False"));
    if (_fixResult) break;
    co_await engine::WaitForSecondsRealtime{static_cast<float>(retry)};
  }

  engine::Ref<FirebaseService> self(this);
  engine::AnalyticsService::Current().SubscribeTokenReceived([self](const std::string& token) {
    if (FirebaseService* service = self.get()) service->OnTokenReceived(nullptr, token);
  });
  TamberRemoteConfig::FetchData();  // not awaited: its outcome is logged by the remote configuration
}
