// The rewarded-video controller: keeps one rewarded ad loading or loaded, shows it on request and
// turns the SDK's events into the caller's ShowResult: Skipped once displayed, Finished once the
// reward event came, delivered through the client's queue after the ad is hidden (Failed when it
// could not be shown). The callback held when the delivery runs is the one called.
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

class MaxRewarded {
 public:
  MaxRewarded(std::string rewardedAdUnitId, MaxAdsClient& adsClient);
  void ShowRewardedAd(const std::string& placementName, std::function<void(ShowResult)> onRewarded);
  int retryAttempt() const { return _retryAttempt; }

 private:
  engine::Routine RewardDelivery(ShowResult result);
  void OnLoadFailed(const engine::MaxErrorInfo& error);

  const std::string _rewardedAdUnitId;
  MaxAdsClient& _adsClient;
  std::atomic<int> _retryAttempt{0};                         // consecutive failed loads
  std::function<void(ShowResult)> _onRewarded;               // the latest request's; frame loop only
  std::atomic<ShowResult> _showResult{ShowResult::Skipped};  // pending for the ad on screen
  std::vector<engine::SdkSubscription> _subscriptions;       // last: gone before the rest
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
