/*
 * Runs one ad view through the pointers to members in its AdViewFormat, so the same code serves
 * different view formats. The constructor subscribes first and creates the view last, so a load
 * answer that comes at once still finds its handlers. Those handlers capture this and must not
 * outlive the object.
 */
#include "game/ads/MaxAdViewFormat.h"

#include "engine/log/Log.h"
#include "game/ads/MaxAdsClient.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

MaxAdViewFormat::MaxAdViewFormat(std::string adUnitId, engine::MaxAdViewPosition position,
                                 MaxAdsClient& adsClient, const AdViewFormat& format)
    : _adUnitId(std::move(adUnitId)), _position(position), _adsClient(adsClient), _format(format) {
  engine::MaxAdViewEvents& events = Sdk().*_format.events;
  _subscriptions.push_back(events.OnAdLoadedEvent.Subscribe(
      [this](const std::string&, const engine::MaxAdInfo&) { Log("ad loaded"); }));
  _subscriptions.push_back(
      events.OnAdLoadFailedEvent.Subscribe([this](const std::string&, const engine::MaxErrorInfo& error) {
        Log("ad failed to load with error code: " + engine::AdErrorCodeName(error.code));
      }));
  _subscriptions.push_back(events.OnAdClickedEvent.Subscribe(
      [this](const std::string&, const engine::MaxAdInfo&) { Log("ad clicked"); }));
  _subscriptions.push_back(
      events.OnAdRevenuePaidEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo& ad) {
        // TrackAdRevenue reads only the ad info it is given, so this handler needs no lock.
        Log("ad revenue paid");
        _adsClient.TrackAdRevenue(ad);
      }));
  (Sdk().*_format.create)(_adUnitId, _position);
}

engine::MaxSdk& MaxAdViewFormat::Sdk() const { return _adsClient.sdk(); }

// Picks the SDK member first, then calls it with the stored unit id; show and hide must therefore
// keep the same signature.
void MaxAdViewFormat::Toggle(bool isActive) { (Sdk().*(isActive ? _format.show : _format.hide))(_adUnitId); }

void MaxAdViewFormat::Log(const std::string& what) const {
  engine::Log::Info(std::string(_format.name) + " " + what);
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
