// What the rewarded and the rewarded-interstitial controllers share: keep one ad of the format
// loading or loaded, show it on request and turn the SDK's events into the caller's ShowResult:
// Skipped once displayed, Finished once the reward event came, delivered through the client's queue
// after the ad is hidden (Failed when it could not be shown). Each request's result reaches its own
// caller, once: a request made while an ad of the format is still up, or its result not yet
// delivered, fails at once instead of taking over that ad's result.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "platform/MaxSdk.h"
#include "game/ads/IAdsClient.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxAdsClient;

// The SDK's calls and events of one rewarded format, and the words its log lines use.
struct RewardedFormat {
  engine::MaxFullscreenEvents engine::MaxSdk::*events;
  void (engine::MaxSdk::*load)(const std::string& unit);
  bool (engine::MaxSdk::*isReady)(const std::string& unit) const;
  void (engine::MaxSdk::*show)(const std::string& unit);
  const char* name;           // "Rewarded", "Rewarded interstitial": the log lines' first words
  const char* monetizeEvent;  // analytics event of a show
  bool loadIsFresh;           // a load counts as a fresh ad for the client (SetLastTimeShowed)
};

class MaxRewardedFormat {
 public:
  MaxRewardedFormat(const MaxRewardedFormat&) = delete;
  MaxRewardedFormat& operator=(const MaxRewardedFormat&) = delete;
  int retryAttempt() const { return _retryAttempt; }

 protected:
  MaxRewardedFormat(std::string adUnitId, MaxAdsClient& adsClient, const RewardedFormat& format);
  ~MaxRewardedFormat() = default;
  void Show(const std::string& placementName, std::function<void(ShowResult)> onRewarded);

 private:
  engine::MaxSdk& Sdk() const;
  void Load();
  void Log(const std::string& what) const;
  engine::Routine ShownAdResult(ShowResult result);
  void OnLoadFailed(const engine::MaxErrorInfo& error);

  const std::string _adUnitId;
  MaxAdsClient& _adsClient;
  const RewardedFormat _format;
  std::atomic<int> _retryAttempt{0};                         // consecutive failed loads
  std::function<void(ShowResult)> _shownFor;                 // the request whose ad is up; frame loop only
  std::atomic<ShowResult> _showResult{ShowResult::Skipped};  // pending for the ad on screen
  std::vector<engine::SdkSubscription> _subscriptions;       // last: gone before the rest
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
