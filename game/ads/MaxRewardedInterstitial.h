// The rewarded-interstitial controller, the rewarded controller's twin over the SDK's
// rewarded-interstitial events; made only when its unit id is set. Its loads do not count as a
// fresh ad for the client (no SetLastTimeShowed).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/services/MaxSdk.h"
#include "game/ads/IAdsClient.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxAdsClient;

class MaxRewardedInterstitial {
 public:
  MaxRewardedInterstitial(std::string rewardedInterstitialAdUnitId, MaxAdsClient& adsClient);
  void ShowRewardedInterstitialAd(const std::string& placementName,
                                  std::function<void(ShowResult)> onRewarded);
  int retryAttempt() const { return _retryAttempt; }

 private:
  engine::Routine RewardDelivery(ShowResult result);
  void OnLoadFailed(const engine::MaxErrorInfo& error);

  const std::string _rewardedInterstitialAdUnitId;
  MaxAdsClient& _adsClient;
  std::atomic<int> _retryAttempt{0};                         // consecutive failed loads
  std::function<void(ShowResult)> _onRewarded;               // the latest request's; frame loop only
  std::atomic<ShowResult> _showResult{ShowResult::Skipped};  // pending for the ad on screen
  std::vector<engine::SdkSubscription> _subscriptions;       // last: gone before the rest
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
