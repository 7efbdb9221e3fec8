/*
 * Ties one AdmobOpenApp to the application's state. OnAwake finds the SDK, Start makes the ad
 * holder, requests an ad and subscribes, and each return to the foreground then tries to show what
 * is held. A failed configuration leaves _sdk null, and Start then does nothing.
 */
#include "game/ads/AdmobAppOpenService.h"

#include "engine/core/DataError.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdmobOpenApp.h"
#include "game/ads/AppConfig.h"

namespace AdsClient::Admob {

AdmobAppOpenService::AdmobAppOpenService() = default;

AdmobAppOpenService::~AdmobAppOpenService() {
  // Cancelled first, since the handler uses _admobOpenApp.
  _appState.Cancel();
  _admobOpenApp.reset();
}

void AdmobAppOpenService::OnAwake() {
  try {
    if (!AppConfig::Loaded()) AppConfig::Load(world().assets().Resolve("app_config.json"));
    _sdk = &AdNetworks::Admob();
  } catch (const engine::DataError& e) {
    engine::Log::Warning(std::string(e.what()) + "; no app-open ads this run");
  }
}

void AdmobAppOpenService::Start() {
  if (!_sdk) return;
  // 1 portrait, 2 landscape: the screen's shape when the service started.
  const engine::Vec2 screen = engine::RenderSystem::Of(world()).screenSize();
  // A square screen counts as portrait: 1080x1920 and 1000x1000 give 1, 1920x1080 gives 2.
  const int orientation = screen.y >= screen.x ? 1 : 2;
  _admobOpenApp = std::make_unique<AdmobOpenApp>(AppConfig::AdmobOpenAppIds(), orientation, *this);
  _admobOpenApp->LoadAd();
  _appState = _sdk->AppStateChanged.Subscribe([this](engine::AppState state) { OnAppStateChanged(state); });
  StartCoroutine(FirstLoad());
}

void AdmobAppOpenService::OnAppStateChanged(engine::AppState state) {
  engine::Log::Info("App State is " + engine::AppStateName(state));
  if (state == engine::AppState::Foreground && CanShow && _admobOpenApp) _admobOpenApp->ShowAdIfAvailable();
}

engine::Routine AdmobAppOpenService::FirstLoad() {
  co_await engine::WaitForSeconds{1};
  co_await engine::WaitForSecondsRealtime{2};
  for (;;) {
    engine::Log::Info("load first time app open ads");
    if (!_admobOpenApp->IsFirstTimeShowingAd()) {
      // LoadAd returns at once while a fresh ad is held, so this second request matters when the
      // one from Start has left none.
      _admobOpenApp->LoadAd();
      co_return;
    }
    co_await engine::WaitForSecondsRealtime{2};
  }
}

}  // namespace AdsClient::Admob
