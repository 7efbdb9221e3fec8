#include "game/app/ApplicationStart.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "game/ads/AdmobAppOpenService.h"
#include "game/ads/AppConfig.h"
#include "game/ads/MaxAdsClient.h"
#include "game/analytics/FirebaseService.h"
#include "game/analytics/UserLogServer.h"
#include "game/app/AppsFlyerObjectScript.h"

void ApplicationStart::OnStartBeforeSceneLoad(bool keepLog) {
  engine::World& world = LiveWorld();
  if (!AppConfig::Loaded()) AppConfig::Load(world.assets().Resolve("app_config.json"));
  RegisterSceneEvent();
  RegisterServices();
  // One listener per process: a second start-up (a relaunch in the same process) replaces it.
  if (_lowMemoryListener) engine::Application::RemoveLowMemoryListener(_lowMemoryListener);
  _lowMemoryListener = engine::Application::AddLowMemoryListener(&ApplicationStart::OnLowMemory);
  if (!keepLog) engine::Log::SetEnabled(false);
}

void ApplicationStart::RegisterSceneEvent() { LiveWorld().AddSceneLoadedListener(&ApplicationStart::OnSceneLoaded); }

void ApplicationStart::RegisterServices() {
  // In this order: the analytics start-up, the app-open ads service when
  // WantsAppOpenService(AppConfig::AdmobOpenAppIds()), then the attribution SDK.
  RegisterMonoService<FirebaseService>();
  if (WantsAppOpenService(AppConfig::AdmobOpenAppIds())) RegisterMonoService<AdsClient::Admob::AdmobAppOpenService>();
  RegisterAppFlyer();
}

void ApplicationStart::RegisterAppFlyer() {
  AppsFlyerObjectScript* attribution = RegisterMonoService<AppsFlyerObjectScript>();
  attribution->appID = AppConfig::AppFlyerAppId();
  attribution->devKey = AppConfig::AppFlyerDevKey();
  attribution->getConversionData = true;
}

void ApplicationStart::OnLowMemory() {
  if (engine::World* world = engine::World::Current()) world->assets().UnloadUnusedAssets();
}

void ApplicationStart::OnSceneLoaded(const std::string& sceneName) {
  Vantor::Scripts::Common::UserLogServer::UserLogServer::LogServer().LogScene(sceneName);
  // Obtaining the instance makes the ads client on the first load; it starts its SDK itself.
  Vantor::Scripts::Business::Context::AdsClient::MaxAdsClient::Instance()->Init();
}

engine::World& ApplicationStart::LiveWorld() {
  engine::World* world = engine::World::Current();
  if (!world) throw std::logic_error("ApplicationStart needs a live World");
  return *world;
}
