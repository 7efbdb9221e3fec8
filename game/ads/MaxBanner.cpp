/*
 * Wires one banner unit to the SDK: the constructor subscribes to the banner events, then creates
 * the view, and ToggleBannerVisibility later shows or hides it by unit id. Three handlers only
 * log; the revenue handler also passes the ad to the client.
 */
#include "game/ads/MaxBanner.h"

#include "engine/log/Log.h"
#include "game/ads/MaxAdsClient.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

MaxBanner::MaxBanner(std::string bannerAdUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient)
    : _bannerAdUnitId(std::move(bannerAdUnitId)), _position(position), _adsClient(adsClient) {
  engine::MaxAdViewEvents& events = _adsClient.sdk().Banner;
  _subscriptions.push_back(events.OnAdLoadedEvent.Subscribe(
      [](const std::string&, const engine::MaxAdInfo&) { engine::Log::Info("Banner ad loaded"); }));
  _subscriptions.push_back(
      events.OnAdLoadFailedEvent.Subscribe([](const std::string&, const engine::MaxErrorInfo& error) {
        engine::Log::Info("Banner ad failed to load with error code: " + engine::AdErrorCodeName(error.code));
      }));
  _subscriptions.push_back(events.OnAdClickedEvent.Subscribe(
      [](const std::string&, const engine::MaxAdInfo&) { engine::Log::Info("Banner ad clicked"); }));
  // The one handler that captures this, so its subscription must not outlive the controller.
  _subscriptions.push_back(
      events.OnAdRevenuePaidEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo& ad) {
        engine::Log::Info("Banner ad revenue paid");
        _adsClient.TrackAdRevenue(ad);
      }));
  // Created after subscribing, so even the earliest load event finds its handlers in place.
  _adsClient.sdk().CreateBanner(_bannerAdUnitId, _position);
  // The colour call names the unit id, so the banner is created first.
  _adsClient.sdk().SetBannerBackgroundColor(_bannerAdUnitId, engine::Color(0, 0, 0, 0));
}

void MaxBanner::ToggleBannerVisibility(bool isActive) {
  if (isActive)
    _adsClient.sdk().ShowBanner(_bannerAdUnitId);
  else
    _adsClient.sdk().HideBanner(_bannerAdUnitId);
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
