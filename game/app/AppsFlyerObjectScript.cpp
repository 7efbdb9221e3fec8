/*
 * Checks the settings given to the component, then sends one launch event built from them, or only
 * warns when a required one is empty.
 */
#include "game/app/AppsFlyerObjectScript.h"

#include "engine/log/Log.h"
#include "platform/AttributionService.h"

void AppsFlyerObjectScript::Start() {
  if (devKey.empty() || appID.empty()) {
    engine::Log::Warning("attribution not started: the deployment configuration has no developer key or app id");
    return;
  }
  // devKey is only tested for being non-empty; the flag goes out as text.
  engine::AttributionService::Current().SendEvent(
      "af_launch", {{"app_id", appID}, {"conversion_data", getConversionData ? "true" : "false"}});
  _started = true;
}

void AppsFlyerObjectScript::Register(engine::ComponentRegistry& registry) {
  // _started is left out: Start sets it, not configuration.
  registry.Add<AppsFlyerObjectScript>("AppsFlyerObjectScript")
      .Field("devKey", &AppsFlyerObjectScript::devKey)
      .Field("appID", &AppsFlyerObjectScript::appID)
      .Field("getConversionData", &AppsFlyerObjectScript::getConversionData);
}
