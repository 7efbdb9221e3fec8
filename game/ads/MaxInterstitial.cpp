/*
 * Runs the interstitial load cycle from SDK events. The constructor subscribes and starts the
 * first load; a failed load retries after a growing delay, while a dismissal or display failure
 * reloads at once. The _isLoading flag guards the cycle, so each reload path clears it before
 * calling LoadInterstitial.
 */
#include "game/ads/MaxInterstitial.h"

#include "engine/log/Log.h"
#include "game/ads/MaxAdsClient.h"
#include "game/ads/MaxBackOff.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

MaxInterstitial::MaxInterstitial(std::string interstitialAdUnitId, MaxAdsClient& adsClient)
    : _interstitialAdUnitId(std::move(interstitialAdUnitId)), _adsClient(adsClient) {
  engine::MaxFullscreenEvents& events = _adsClient.sdk().Interstitial;
  _subscriptions.push_back(
      events.OnAdLoadedEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Interstitial loaded");
        _adsClient.SetLastTimeShowed();
        // A success restarts the back-off, so the next failure waits 2 seconds again.
        _retryAttempt = 0;
      }));
  _subscriptions.push_back(events.OnAdLoadFailedEvent.Subscribe([this](const std::string&,
                                                                       const engine::MaxErrorInfo& error) {
    engine::Log::Info("Interstitial failed to load with error code: " + engine::AdErrorCodeName(error.code));
    // Incremented before use: the first failure passes 1 and waits 2 seconds, the fifth passes 5,
    // capped to 4, and waits 16.
    const float delay = BackOffDelay(++_retryAttempt);
    _adsClient.Enqueue(BackOffReload(delay, [this] {
      // The flag stays set through the wait, so other callers get false until this retry runs.
      _isLoading = false;
      LoadInterstitial();
    }));
  }));
  _subscriptions.push_back(events.OnAdDisplayFailedEvent.Subscribe(
      [this](const std::string&, const engine::MaxErrorInfo& error, const engine::MaxAdInfo&) {
        engine::Log::Info("Interstitial failed to display with error code: " +
                          engine::AdErrorCodeName(error.code));
        _isLoading = false;
        LoadInterstitial();
      }));
  _subscriptions.push_back(
      events.OnAdHiddenEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
        engine::Log::Info("Interstitial dismissed");
        _isLoading = false;
        LoadInterstitial();
      }));
  _subscriptions.push_back(
      events.OnAdRevenuePaidEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo& ad) {
        engine::Log::Info("Interstitial revenue paid");
        _adsClient.TrackAdRevenue(ad);
      }));
  LoadInterstitial();
}

bool MaxInterstitial::LoadInterstitial() {
  // Test and set are one atomic step, so two simultaneous callers cannot both start a load.
  if (_isLoading.exchange(true)) return false;
  _adsClient.sdk().LoadInterstitial(_interstitialAdUnitId);
  return true;
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
