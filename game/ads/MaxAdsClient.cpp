/*
 * Carries advertising from start-up to the outcome of a show: OnAwake reads the ids and takes the
 * SDK, Start subscribes and initializes it, and the SDK's answer queues a routine that makes the
 * controllers. Show requests then go to a controller that has an ad, unless the remote switch
 * refuses them. The controller pointers stay null until that routine has run, so the public calls
 * test them before use.
 */
#include "game/ads/MaxAdsClient.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/DataError.h"
#include "engine/log/Log.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdmobAppOpenService.h"
#include "game/ads/AdsRemoteSwitch.h"
#include "game/ads/AppConfig.h"
#include "game/ads/MaxAppOpen.h"
#include "game/ads/MaxBanner.h"
#include "game/ads/MaxInterstitial.h"
#include "game/ads/MaxMrec.h"
#include "game/ads/MaxRewarded.h"
#include "game/ads/MaxRewardedInterstitial.h"
#include "game/analytics/Analytics.h"

namespace Vantor::Scripts::Business::Context::AdsClient {
namespace {

std::mutex gLastTimeMutex;
// Shared by the whole process and kept when a client is destroyed; it holds the clock's epoch
// until the first load is recorded.
MaxAdsClient::Clock::time_point gLastTimeShowed;

}  // namespace

MaxAdsClient::MaxAdsClient() = default;

MaxAdsClient::~MaxAdsClient() {
  // Zero means no listener was added. The listener captures this, so it must be removed before the
  // controllers it reaches are gone.
  if (_pauseListener) engine::Application::RemovePauseListener(_pauseListener);
  // Handlers first: once the subscriptions are gone nothing on the SDK's thread reaches the
  // controllers or the queue.
  _subscriptions.clear();
  _mrec.reset();
  _banner.reset();
  _rewardedInterstitial.reset();
  _rewarded.reset();
  _interstitial.reset();
  _appopen.reset();
}

void MaxAdsClient::OnAwake() {
  // Added before the configuration is read, so it exists even when that fails; OnApplicationPause
  // then finds no controller and does nothing.
  _pauseListener =
      engine::Application::AddPauseListener([this](bool isPause) { OnApplicationPause(isPause); });
  try {
    // A configuration already in force is kept, so one loaded earlier is not overwritten by the
    // file.
    if (!AppConfig::Loaded()) AppConfig::Load(world().assets().Resolve("app_config.json"));
    _sdk = &AdNetworks::Max();
  } catch (const engine::DataError& e) {
    // Without its ids the client never starts the SDK: every rewarded request fails at once.
    engine::Log::Warning(std::string(e.what()) + "; no ads this run");
    return;
  }
  // Reached only with both the ids and the SDK in hand; Start does nothing without this flag.
  _configured = true;
  MaxSdkKey = AppConfig::MaxSdkKey();
  InterstitialAdUnitId = AppConfig::InterstitialAdUnitId();
  RewardedAdUnitId = AppConfig::RewardedAdUnitId();
  RewardedInterstitialAdUnitId = AppConfig::RewardedInterstitialAdUnitId();
  BannerAdUnitId = AppConfig::BannerAdUnitId();
  MRecAdUnitId = AppConfig::MRecAdUnitId();
  AppOpenUnitId = AppConfig::AppOpenAdUnitId();
}

void MaxAdsClient::Start() {
  if (!_configured) return;
  // Subscribed before InitializeSdk, since the SDK may answer from its own thread before that call
  // returns.
  _subscriptions.push_back(_sdk->OnSdkInitializedEvent.Subscribe(
      [this](const engine::MaxSdkConfiguration&) { OnSdkInitialized(); }));
  _sdk->SetSdkKey(MaxSdkKey);
  _sdk->InitializeSdk();
}

void MaxAdsClient::OnSdkInitialized() {
  // The SDK says so on its own thread: the controllers are made in the frame loop, where the game
  // reads them.
  Enqueue([](MaxAdsClient* self) -> engine::Routine {
    // The client is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, while captures would die with the temporary lambda before the queued routine
    // runs.
    self->CreateControllers();
    co_return;
  }(this));
}

void MaxAdsClient::CreateControllers() {
  // The rewarded controller is made on every full pass, so it marks that the set exists. Making
  // the set again would destroy controllers that may have an ad on screen.
  if (_rewarded) return;  // the SDK answered a second start
  // Made first, though it starts nothing: the loads below may answer at once and reach it.
  _appopen = std::make_unique<MaxAppOpen>(AppOpenUnitId, *_sdk);
  _interstitial = std::make_unique<MaxInterstitial>(InterstitialAdUnitId, *this);
  _rewarded = std::make_unique<MaxRewarded>(RewardedAdUnitId, *this);
  if (!RewardedInterstitialAdUnitId.empty())
    _rewardedInterstitial = std::make_unique<MaxRewardedInterstitial>(RewardedInterstitialAdUnitId, *this);
  _banner = std::make_unique<MaxBanner>(BannerAdUnitId, engine::MaxAdViewPosition::BottomCenter, *this);
  if (!MRecAdUnitId.empty())
    _mrec = std::make_unique<MaxMrec>(MRecAdUnitId, engine::MaxAdViewPosition::BottomCenter, *this);
  if (!AppOpenUnitId.empty()) {
    engine::Log::Info("MAX App Open SDK Initialized");
    // The handlers hold the bare pointer. That holds because _appopen is not replaced after this
    // and the destructor clears the subscriptions before resetting it.
    MaxAppOpen* appopen = _appopen.get();
    _subscriptions.push_back(_sdk->AppOpen.OnAdHiddenEvent.Subscribe(
        [appopen](const std::string& unit, const engine::MaxAdInfo& info) {
          appopen->OnAppOpenDismissedEvent(unit, info);
        }));
    _subscriptions.push_back(_sdk->AppOpen.OnAdLoadedEvent.Subscribe(
        [appopen](const std::string& unit, const engine::MaxAdInfo& info) {
          appopen->OnAppLoadedEvent(unit, info);
        }));
    StartCoroutine(FirstAppOpen());
  }
}

engine::Routine MaxAdsClient::FirstAppOpen() {
  for (;;) {
    // Counted in real time, so a game paused with time scale 0 does not delay the first load.
    co_await engine::WaitForSecondsRealtime{1.5f};
    if (!_appopen->StartedAOA) {
      _appopen->LoadAppOpenAd();
      co_return;
    }
  }
}

// Starts at most one queued routine: three queued together start over three frames, in the order
// they came.
void MaxAdsClient::Update() {
  engine::Routine next;
  {
    std::lock_guard lock(_queueMutex);
    if (_loadRoutines.empty()) return;
    next = std::move(_loadRoutines.front());
    _loadRoutines.pop_front();
  }
  // Started after the lock is released, because a routine may call Enqueue as it runs and the
  // mutex is not recursive.
  StartCoroutine(std::move(next));
}

void MaxAdsClient::Enqueue(engine::Routine routine) {
  std::lock_guard lock(_queueMutex);
  _loadRoutines.push_back(std::move(routine));
}

size_t MaxAdsClient::queuedRoutines() const {
  std::lock_guard lock(_queueMutex);
  return _loadRoutines.size();
}

// The SDK pointer is null before OnAwake and after a failed configuration; both read as not ready.
bool MaxAdsClient::IsRewardedVideoReady() const { return _sdk && _sdk->IsRewardedAdReady(RewardedAdUnitId); }
bool MaxAdsClient::IsInterstitialLoaded() const {
  return _sdk && _sdk->IsInterstitialReady(InterstitialAdUnitId);
}

void MaxAdsClient::OnApplicationPause(bool isPause) {
  // Acts only on the return to the foreground, when isPause is false.
  if (!isPause && !AppOpenUnitId.empty() && _appopen) _appopen->ShowAdIfReady();
}

bool MaxAdsClient::IsRewardedVideoPlacementCapped(const std::string&) const { return false; }
bool MaxAdsClient::IsInterstitialPlacementCapped(const std::string&) const { return false; }

// Tries a rewarded video first and a rewarded interstitial only when no video is ready. A refusal
// by the switch drops onRewarded without calling it; otherwise it goes to a controller or is
// answered Failed here.
void MaxAdsClient::ShowRewardedVideo(const std::string& placementName,
                                     std::function<void(ShowResult)> onRewarded) {
  if (!IsTurnOnAds()) {
    VideosTurnedOff().Raise();
    return;
  }
  if (IsRewardedVideoReady()) {
    engine::Log::Info("<color=green>Show Video Reward</color>");
    // SetLastTimeShowed sets this flag again once a fresh ad loads, whereas the app-open service's
    // flag below stays cleared for the run.
    if (_appopen && !AppOpenUnitId.empty()) _appopen->CanShow = false;
    ::AdsClient::Admob::AdmobAppOpenService::Instance()->CanShow = false;
    if (_rewarded) {
      // The callback is moved only on paths that return at once, so it is still intact for the
      // Failed answer at the end.
      _rewarded->ShowRewardedAd(placementName, std::move(onRewarded));
      return;
    }
  } else if (IsRewardedInterstitialAdUnitId()) {
    engine::Log::Info("<color=green>ShowRewardedInterstitialAd</color>");
    if (_rewardedInterstitial) {
      _rewardedInterstitial->ShowRewardedInterstitialAd(placementName, std::move(onRewarded));
      return;
    }
  }
  // Nothing to show (the SDK not up yet, no fill, an ad still on screen).
  if (onRewarded) onRewarded(ShowResult::Failed);
}

bool MaxAdsClient::LoadInterstitial() { return _interstitial ? _interstitial->LoadInterstitial() : false; }
void MaxAdsClient::ShowInterstitial(const std::string&) {}

void MaxAdsClient::ToggleMRec(bool isActive) {
  if (_mrec) _mrec->ToggleMRecVisibility(isActive);
}

void MaxAdsClient::ToggleBanner(bool) {}

// Despite its name this asks whether an ad can be shown now: the format has an id, the SDK is
// there and it reports an ad ready.
bool MaxAdsClient::IsRewardedInterstitialAdUnitId() const {
  return !RewardedInterstitialAdUnitId.empty() && _sdk &&
         _sdk->IsRewardedInterstitialAdReady(RewardedInterstitialAdUnitId);
}

void MaxAdsClient::ShowRewardedInterstitialAd(const std::string& placementName,
                                              std::function<void(ShowResult)> onRewarded) {
  if (IsRewardedInterstitialAdUnitId() && _rewardedInterstitial) {
    engine::Log::Info("<color=green>ShowRewardedInterstitialAd</color>");
    _rewardedInterstitial->ShowRewardedInterstitialAd(placementName, std::move(onRewarded));
    return;
  }
  if (onRewarded) onRewarded(ShowResult::Failed);
}

void MaxAdsClient::TrackAdRevenue(const engine::MaxAdInfo& adInfo) {
  std::string format = adInfo.adFormat;
  // Works on a copy, turning "BANNER" into "banner". The unsigned char parameter matters, as
  // std::tolower is undefined for negative char values.
  std::transform(format.begin(), format.end(), format.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  Analytics::LogAdRevenue("max", adInfo.networkName, format, "USD", adInfo.revenue);
}

void MaxAdsClient::SetLastTimeShowed() {
  {
    std::lock_guard lock(gLastTimeMutex);
    gLastTimeShowed = Clock::now();
  }
  // Outside the lock, which covers only the time; CanShow is atomic and can be set from the SDK's
  // thread.
  if (_appopen && !AppOpenUnitId.empty()) _appopen->CanShow = true;
}

MaxAdsClient::Clock::time_point MaxAdsClient::LastTimeShowed() {
  // The lock keeps a reader from seeing a time that another thread is still writing.
  std::lock_guard lock(gLastTimeMutex);
  return gLastTimeShowed;
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
