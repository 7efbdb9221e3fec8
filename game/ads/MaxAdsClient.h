// The one object the game asks for ads: it starts the mediation SDK, makes one controller per
// format once the SDK is up, and hands the controllers' deferred work (reward deliveries, delayed
// reloads) back to the frame loop, one routine a frame. SDK events arrive on the SDK's thread; the
// routine queue, under its lock, is the only way from there into game code.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "platform/MaxSdk.h"
#include "game/ads/IAdsClient.h"
#include "game/app/Singleton.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxInterstitial;
class MaxRewarded;
class MaxRewardedInterstitial;
class MaxBanner;
class MaxMrec;
class MaxAppOpen;

class MaxAdsClient : public Singleton<MaxAdsClient>, public IAdsClient {
 public:
  using Clock = std::chrono::system_clock;

  // Deployment configuration (data/app_config.json), copied when the client is made.
  std::string MaxSdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string RewardedInterstitialAdUnitId;  // empty: the format is off
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;   // empty: the format is off
  std::string AppOpenUnitId;  // empty: this network's app-open ads are off

  MaxAdsClient();
  ~MaxAdsClient() override;

  bool IsRewardedVideoReady() const override;
  bool IsInterstitialLoaded() const override;
  void OnApplicationPause(bool isPause) override;
  bool IsRewardedVideoPlacementCapped(const std::string& placementName) const override;
  bool IsInterstitialPlacementCapped(const std::string& placementName) const override;
  void ShowRewardedVideo(const std::string& placementName,
                         std::function<void(ShowResult)> onRewarded) override;
  bool LoadInterstitial() override;
  void ShowInterstitial(const std::string& placementName) override;
  void ToggleMRec(bool isActive) override;
  void ToggleBanner(bool isActive) override;

  // Thread-safe: any thread may hand the frame loop a routine; the per-frame step starts one a frame.
  void Enqueue(engine::Routine routine);
  bool IsRewardedInterstitialAdUnitId() const;
  void ShowRewardedInterstitialAd(const std::string& placementName,
                                  std::function<void(ShowResult)> onRewarded);
  // One paid impression to analytics (thread-safe).
  void TrackAdRevenue(const engine::MaxAdInfo& adInfo);
  // A fresh interstitial or rewarded ad has loaded (thread-safe).
  void SetLastTimeShowed();
  static Clock::time_point LastTimeShowed();

  engine::MaxSdk& sdk() const { return *_sdk; }
  size_t queuedRoutines() const;
  MaxRewarded* rewarded() const { return _rewarded.get(); }
  MaxInterstitial* interstitial() const { return _interstitial.get(); }
  MaxAppOpen* appopen() const { return _appopen.get(); }
  MaxBanner* banner() const { return _banner.get(); }

 protected:
  void OnAwake() override;
  void Start() override;
  void Update() override;

 private:
  void OnSdkInitialized();
  void CreateControllers();
  engine::Routine FirstAppOpen();

  engine::MaxSdk* _sdk = nullptr;  // the process's SDK; outlives the client
  bool _configured = false;        // the deployment configuration was read
  mutable std::mutex _queueMutex;
  std::deque<engine::Routine> _loadRoutines;  // under _queueMutex
  std::unique_ptr<MaxInterstitial> _interstitial;
  std::unique_ptr<MaxRewarded> _rewarded;
  std::unique_ptr<MaxRewardedInterstitial> _rewardedInterstitial;
  std::unique_ptr<MaxBanner> _banner;
  std::unique_ptr<MaxMrec> _mrec;
  std::unique_ptr<MaxAppOpen> _appopen;
  int _pauseListener = 0;
  std::vector<engine::SdkSubscription> _subscriptions;  // last: no handler runs once the rest goes
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
