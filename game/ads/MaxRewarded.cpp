/*
 * Runs rewarded ads from load to the caller's callback. A show request stores the callback and
 * resets _showResult; SDK events then update that result, and hiding the ad queues its delivery.
 * Display failures and requests made with no ad ready queue Failed instead. Dismissal and display
 * failure request the next ad at once, whereas a failed load goes through the back-off.
 */
#include "game/ads/MaxRewarded.h"

#include "engine/log/Log.h"
#include "game/ads/MaxAdsClient.h"
#include "game/ads/MaxBackOff.h"
#include "game/analytics/Analytics.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

MaxRewarded::MaxRewarded(std::string rewardedAdUnitId, MaxAdsClient& adsClient)
    : _rewardedAdUnitId(std::move(rewardedAdUnitId)), _adsClient(adsClient) {
  engine::MaxFullscreenEvents& events = _adsClient.sdk().Rewarded;
  _subscriptions.push_back(
      events.OnAdLoadedEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded ad loaded");
        _adsClient.SetLastTimeShowed();
        _retryAttempt = 0;
      }));
  _subscriptions.push_back(events.OnAdLoadFailedEvent.Subscribe(
      [this](const std::string&, const engine::MaxErrorInfo& error) { OnLoadFailed(error); }));
  _subscriptions.push_back(events.OnAdDisplayFailedEvent.Subscribe(
      [this](const std::string&, const engine::MaxErrorInfo& error, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded ad failed to display with error code: " +
                          engine::AdErrorCodeName(error.code));
        _showResult = ShowResult::Failed;
        // Failed is passed directly, so a later change to _showResult cannot alter this delivery.
        _adsClient.Enqueue(RewardDelivery(ShowResult::Failed));
        _adsClient.sdk().LoadRewardedAd(_rewardedAdUnitId);
      }));
  _subscriptions.push_back(
      events.OnAdDisplayedEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded ad displayed");
        // Skipped is the starting assumption: if no reward event follows, this is what the
        // dismissal delivers.
        _showResult = ShowResult::Skipped;
      }));
  _subscriptions.push_back(events.OnAdClickedEvent.Subscribe(
      [](const std::string&, const engine::MaxAdInfo&) { engine::Log::Info("Rewarded ad clicked"); }));
  _subscriptions.push_back(
      events.OnAdHiddenEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded ad dismissed");
        // The result is read now and travels with the routine, because a new show request could
        // reset _showResult before the delivery runs.
        _adsClient.Enqueue(RewardDelivery(_showResult.load()));
        _adsClient.sdk().LoadRewardedAd(_rewardedAdUnitId);
      }));
  _subscriptions.push_back(events.OnAdReceivedRewardEvent.Subscribe(
      [this](const std::string&, const engine::MaxReward&, const engine::MaxAdInfo&) {
        engine::Log::Info("Rewarded ad received reward");
        _showResult = ShowResult::Finished;
      }));
  _subscriptions.push_back(
      events.OnAdRevenuePaidEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo& ad) {
        engine::Log::Info("Rewarded ad revenue paid");
        _adsClient.TrackAdRevenue(ad);
      }));
  _adsClient.sdk().LoadRewardedAd(_rewardedAdUnitId);
}

void MaxRewarded::ShowRewardedAd(const std::string& placementName,
                                 std::function<void(ShowResult)> onRewarded) {
  _onRewarded = std::move(onRewarded);
  // Clears the previous ad's outcome, so an old Finished cannot carry over into this request.
  _showResult = ShowResult::Skipped;
  if (_adsClient.sdk().IsRewardedAdReady(_rewardedAdUnitId)) {
    _adsClient.sdk().ShowRewardedAd(_rewardedAdUnitId);
    Analytics::LogMonetize("monetize_show_video_reward", placementName);
  } else {
    // No ad is requested here; the load cycle driven by the events is already responsible for
    // that.
    _adsClient.Enqueue(RewardDelivery(ShowResult::Failed));
  }
}

engine::Routine MaxRewarded::RewardDelivery(ShowResult result) {
  // Waiting a frame means a refused request does not call back from inside ShowRewardedAd.
  co_await engine::NextFrame{};
  if (_onRewarded) _onRewarded(result);
}

void MaxRewarded::OnLoadFailed(const engine::MaxErrorInfo& error) {
  engine::Log::Info("Rewarded ad failed to load with error code: " + engine::AdErrorCodeName(error.code));
  // Three failures in a row give attempts 1, 2 and 3, so waits of 2, 4 and 8 seconds; a successful
  // load sets the count back to 0.
  const float delay = BackOffDelay(++_retryAttempt);
  _adsClient.Enqueue(BackOffReload(delay, [this] { _adsClient.sdk().LoadRewardedAd(_rewardedAdUnitId); }));
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
