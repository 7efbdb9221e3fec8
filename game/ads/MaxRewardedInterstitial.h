// The rewarded-interstitial controller over the SDK's rewarded-interstitial events (see
// MaxRewardedFormat); made only when its unit id is set. Its loads do not count as a fresh ad for
// the client (no SetLastTimeShowed).
#pragma once

#include <functional>
#include <string>

#include "game/ads/MaxRewardedFormat.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxRewardedInterstitial : public MaxRewardedFormat {
 public:
  MaxRewardedInterstitial(std::string rewardedInterstitialAdUnitId, MaxAdsClient& adsClient);
  void ShowRewardedInterstitialAd(const std::string& placementName, std::function<void(ShowResult)> onRewarded) {
    Show(placementName, std::move(onRewarded));
  }
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
