// The banner controller: makes the banner at the bottom centre, transparent behind, and logs its
// events. The client keeps it hidden; a failed load is left to the SDK's own refresh.
#pragma once

#include <string>
#include <vector>

#include "engine/services/MaxSdk.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxAdsClient;

class MaxBanner {
 public:
  MaxBanner(std::string bannerAdUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient);
  void ToggleBannerVisibility(bool isActive);

 private:
  const std::string _bannerAdUnitId;
  const engine::MaxAdViewPosition _position;
  MaxAdsClient& _adsClient;
  std::vector<engine::SdkSubscription> _subscriptions;  // last
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
