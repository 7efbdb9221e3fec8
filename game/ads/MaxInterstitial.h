// The interstitial controller: keeps one interstitial loading or loaded from the SDK's start on.
// The client never asks it to show one.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/MaxSdk.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxAdsClient;

class MaxInterstitial {
 public:
  MaxInterstitial(std::string interstitialAdUnitId, MaxAdsClient& adsClient);
  // Starts a load unless one is in flight or an ad waits unshown: true when it started one.
  bool LoadInterstitial();
  int retryAttempt() const { return _retryAttempt; }

 private:
  std::atomic<int> _retryAttempt{0};
  const std::string _interstitialAdUnitId;
  MaxAdsClient& _adsClient;
  std::atomic<bool> _isLoading{false};  // a load is in flight, or an ad has loaded and not been shown
  std::vector<engine::SdkSubscription> _subscriptions;  // last
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
