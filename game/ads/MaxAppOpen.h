// The mediation SDK's app-open format. Off in this configuration (empty unit id): the client then
// never calls it. Its ads are never displayed: showing returns at once.
#pragma once

#include <atomic>
#include <string>

#include "platform/MaxSdk.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxAppOpen {
 public:
  MaxAppOpen(std::string appOpenAdUnitId, engine::MaxSdk& sdk)
      : AppOpenAdUnitId(std::move(appOpenAdUnitId)), _sdk(sdk) {}

  const std::string AppOpenAdUnitId;
  std::atomic<bool> StartedAOA{false};  // the first app-open ad has loaded
  std::atomic<bool> CanShow{true};

  void ShowAdIfReady() {}
  void LoadAppOpenAd();
  void OnAppLoadedEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);

 private:
  engine::MaxSdk& _sdk;
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
