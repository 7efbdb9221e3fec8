// The rewarded-video controller over the SDK's rewarded events (see MaxRewardedFormat).
#pragma once

#include <functional>
#include <string>

#include "game/ads/MaxRewardedFormat.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxRewarded : public MaxRewardedFormat {
 public:
  MaxRewarded(std::string rewardedAdUnitId, MaxAdsClient& adsClient);
  void ShowRewardedAd(const std::string& placementName, std::function<void(ShowResult)> onRewarded) {
    Show(placementName, std::move(onRewarded));
  }
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
