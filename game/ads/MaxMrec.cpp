/*
 * Wires one MRec unit to the SDK: the constructor subscribes to the MRec events and then creates
 * the view, which ToggleMRecVisibility shows or hides by unit id. Load, failure and click events
 * are only logged, while paid revenue also goes to the client.
 */
#include "game/ads/MaxMrec.h"

#include "engine/log/Log.h"
#include "game/ads/MaxAdsClient.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

MaxMrec::MaxMrec(std::string mRecAdUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient)
    : _mRecAdUnitId(std::move(mRecAdUnitId)), _position(position), _adsClient(adsClient) {
  engine::MaxAdViewEvents& events = _adsClient.sdk().MRec;
  _subscriptions.push_back(events.OnAdLoadedEvent.Subscribe(
      [](const std::string&, const engine::MaxAdInfo&) { engine::Log::Info("MRec ad loaded"); }));
  _subscriptions.push_back(
      events.OnAdLoadFailedEvent.Subscribe([](const std::string&, const engine::MaxErrorInfo& error) {
        engine::Log::Info("MRec ad failed to load with error code: " + engine::AdErrorCodeName(error.code));
      }));
  _subscriptions.push_back(events.OnAdClickedEvent.Subscribe(
      [](const std::string&, const engine::MaxAdInfo&) { engine::Log::Info("MRec ad clicked"); }));
  // Captures this to reach the client, so the subscription has to end before the controller's
  // other members do.
  _subscriptions.push_back(
      events.OnAdRevenuePaidEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo& ad) {
        engine::Log::Info("MRec ad revenue paid");
        _adsClient.TrackAdRevenue(ad);
      }));
  // Comes last so that no event from the new view is missed.
  _adsClient.sdk().CreateMRec(_mRecAdUnitId, _position);
}

void MaxMrec::ToggleMRecVisibility(bool isActive) {
  if (isActive)
    _adsClient.sdk().ShowMRec(_mRecAdUnitId);
  else
    _adsClient.sdk().HideMRec(_mRecAdUnitId);
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
