// App-open ads on the second network: when the game comes back to the foreground it shows the
// held ad, as long as no rewarded video has started this run. Lives for the whole run.
#pragma once

#include <atomic>
#include <memory>

#include "engine/routine/Routine.h"
#include "platform/AdmobSdk.h"
#include "game/app/Singleton.h"

namespace AdsClient::Admob {

class AdmobOpenApp;

class AdmobAppOpenService : public Singleton<AdmobAppOpenService> {
 public:
  AdmobAppOpenService();
  ~AdmobAppOpenService() override;

  std::atomic<bool> CanShow{true};  // cleared when a rewarded video starts, never set again

  void OnAppStateChanged(engine::AppState state);
  AdmobOpenApp* openApp() const { return _admobOpenApp.get(); }
  engine::AdmobSdk& sdk() const { return *_sdk; }

 protected:
  void OnAwake() override;
  void Start() override;

 private:
  engine::Routine FirstLoad();

  std::unique_ptr<AdmobOpenApp> _admobOpenApp;
  engine::AdmobSdk* _sdk = nullptr;
  engine::SdkSubscription _appState;  // last
};

}  // namespace AdsClient::Admob
