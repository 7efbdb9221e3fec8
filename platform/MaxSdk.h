// The ad mediation SDK as the game's ads client sees it: start with a key, then per ad unit load,
// ask whether ready and show, for rewarded, rewarded-interstitial, interstitial and app-open ads;
// banner and MRec views made at a position and shown or hidden. Every answer is an event, raised
// on the SDK's own thread, per format (not per unit). All calls are thread-safe.
#pragma once

#include <string>

#include "engine/render/Color.h"
#include "platform/AdErrorCode.h"
#include "platform/SdkEvent.h"

namespace engine {

struct MaxAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     // "REWARDED", "REWARDED_INTER", "INTER", "APPOPEN", "BANNER", "MREC"
  std::string networkName;  // the network whose ad won the unit
  double revenue = 0;       // US dollars this impression paid
};

struct MaxErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct MaxReward {
  std::string label;
  int amount = 0;
};

struct MaxSdkConfiguration {
  bool isSuccessfullyInitialized = false;
};

enum class MaxAdViewPosition { TopCenter, Centered, BottomCenter };

// What a full-screen format reports. The unit id comes first in every event.
struct MaxFullscreenEvents {
  SdkEvent<std::string, MaxAdInfo> OnAdLoadedEvent;
  SdkEvent<std::string, MaxErrorInfo> OnAdLoadFailedEvent;
  SdkEvent<std::string, MaxErrorInfo, MaxAdInfo> OnAdDisplayFailedEvent;
  SdkEvent<std::string, MaxAdInfo> OnAdDisplayedEvent;
  SdkEvent<std::string, MaxAdInfo> OnAdClickedEvent;
  SdkEvent<std::string, MaxAdInfo> OnAdHiddenEvent;
  SdkEvent<std::string, MaxReward, MaxAdInfo> OnAdReceivedRewardEvent;  // rewarded formats only
  SdkEvent<std::string, MaxAdInfo> OnAdRevenuePaidEvent;
};

struct MaxAdViewEvents {
  SdkEvent<std::string, MaxAdInfo> OnAdLoadedEvent;
  SdkEvent<std::string, MaxErrorInfo> OnAdLoadFailedEvent;
  SdkEvent<std::string, MaxAdInfo> OnAdClickedEvent;
  SdkEvent<std::string, MaxAdInfo> OnAdRevenuePaidEvent;
};

class MaxSdk {
 public:
  virtual ~MaxSdk() = default;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk() = 0;  // answered by OnSdkInitializedEvent, every call (also once up)
  virtual bool IsInitialized() const = 0;

  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedAd(const std::string& unit) = 0;

  virtual void LoadRewardedInterstitialAd(const std::string& unit) = 0;
  virtual bool IsRewardedInterstitialAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedInterstitialAd(const std::string& unit) = 0;

  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;

  virtual void LoadAppOpenAd(const std::string& unit) = 0;
  virtual bool IsAppOpenAdReady(const std::string& unit) const = 0;
  virtual void ShowAppOpenAd(const std::string& unit) = 0;

  virtual void CreateBanner(const std::string& unit, MaxAdViewPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;

  virtual void CreateMRec(const std::string& unit, MaxAdViewPosition position) = 0;
  virtual void ShowMRec(const std::string& unit) = 0;
  virtual void HideMRec(const std::string& unit) = 0;

  SdkEvent<MaxSdkConfiguration> OnSdkInitializedEvent;
  MaxFullscreenEvents Rewarded, RewardedInterstitial, Interstitial, AppOpen;
  MaxAdViewEvents Banner, MRec;
};

}  // namespace engine
