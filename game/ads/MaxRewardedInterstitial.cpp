/*
 * Runs rewarded interstitials from load to the caller's callback. The constructor subscribes to
 * the SDK's events and requests the first ad; ShowRewardedInterstitialAd stores the callback,
 * resets the pending result and shows the ad if one is ready. Events on the SDK side settle
 * _showResult, and RewardDelivery later hands a copy to the callback. After a dismissal or display
 * failure the next ad is requested immediately, after a failed load only once the back-off has
 * passed.
 */
#include "game/ads/MaxRewardedInterstitial.h"

#include "engine/log/Log.h"
#include "game/ads/MaxAdsClient.h"
#include "game/ads/MaxBackOff.h"
#include "game/analytics/Analytics.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

MaxRewardedInterstitial::MaxRewardedInterstitial(std::string rewardedInterstitialAdUnitId,
                                                 MaxAdsClient& adsClient)
    : _rewardedInterstitialAdUnitId(std::move(rewardedInterstitialAdUnitId)), _adsClient(adsClient) {
  // All handlers are attached before the first load at the end of the constructor, so its outcome
  // is seen.
  engine::MaxFullscreenEvents& events = _adsClient.sdk().RewardedInterstitial;
  _subscriptions.push_back(
      events.OnAdLoadedEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded interstitial ad loaded");
        // Ends the run of failures; after four misses and a success, the next miss waits 2
        // seconds, not 16.
        _retryAttempt = 0;
      }));
  _subscriptions.push_back(events.OnAdLoadFailedEvent.Subscribe(
      [this](const std::string&, const engine::MaxErrorInfo& error) { OnLoadFailed(error); }));
  _subscriptions.push_back(events.OnAdDisplayFailedEvent.Subscribe(
      [this](const std::string&, const engine::MaxErrorInfo& error, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded interstitial ad failed to display with error code: " +
                          engine::AdErrorCodeName(error.code));
        _showResult = ShowResult::Failed;
        // Queues the outcome here, since a request whose ad failed to display still owes its
        // caller an answer.
        _adsClient.Enqueue(RewardDelivery(ShowResult::Failed));
        _adsClient.sdk().LoadRewardedInterstitialAd(_rewardedInterstitialAdUnitId);
      }));
  _subscriptions.push_back(
      events.OnAdDisplayedEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded interstitial ad displayed");
        _showResult = ShowResult::Skipped;
      }));
  _subscriptions.push_back(
      events.OnAdClickedEvent.Subscribe([](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded interstitial ad clicked");
      }));
  _subscriptions.push_back(
      events.OnAdHiddenEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded interstitial ad dismissed");
        // Copies the result at dismissal: Finished if the reward event came after display,
        // otherwise Skipped. A reward event arriving later would not change this delivery.
        _adsClient.Enqueue(RewardDelivery(_showResult.load()));
        _adsClient.sdk().LoadRewardedInterstitialAd(_rewardedInterstitialAdUnitId);
      }));
  _subscriptions.push_back(events.OnAdReceivedRewardEvent.Subscribe(
      [this](const std::string&, const engine::MaxReward&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded interstitial ad received reward");
        _showResult = ShowResult::Finished;
      }));
  _subscriptions.push_back(
      events.OnAdRevenuePaidEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo& ad) {
        engine::Log::Info("Rewarded interstitial ad revenue paid");
        _adsClient.TrackAdRevenue(ad);
      }));
  _adsClient.sdk().LoadRewardedInterstitialAd(_rewardedInterstitialAdUnitId);
}

void MaxRewardedInterstitial::ShowRewardedInterstitialAd(const std::string& placementName,
                                                         std::function<void(ShowResult)> onRewarded) {
  // Stored before the ad is shown, so any delivery that follows finds this request's callback.
  _onRewarded = std::move(onRewarded);
  _showResult = ShowResult::Skipped;
  if (_adsClient.sdk().IsRewardedInterstitialAdReady(_rewardedInterstitialAdUnitId)) {
    _adsClient.sdk().ShowRewardedInterstitialAd(_rewardedInterstitialAdUnitId);
    // Logged only when a show was requested; a request with no ad ready leaves no monetize event.
    Analytics::LogMonetize("monetize_show_interstitial_reward", placementName);
  } else {
    _adsClient.Enqueue(RewardDelivery(ShowResult::Failed));
  }
}

engine::Routine MaxRewardedInterstitial::RewardDelivery(ShowResult result) {
  co_await engine::NextFrame{};
  // An empty callback is allowed and simply drops the result.
  if (_onRewarded) _onRewarded(result);
}

void MaxRewardedInterstitial::OnLoadFailed(const engine::MaxErrorInfo& error) {
  engine::Log::Info("Rewarded interstitial ad failed to load with error code: " +
                    engine::AdErrorCodeName(error.code));
  const float delay = BackOffDelay(++_retryAttempt);
  // The reload lambda captures this, so the controller must still exist when the queued wait ends.
  _adsClient.Enqueue(BackOffReload(
      delay, [this] { _adsClient.sdk().LoadRewardedInterstitialAd(_rewardedInterstitialAdUnitId); }));
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
