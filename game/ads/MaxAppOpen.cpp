/*
 * Forwards app-open loads to the SDK and handles two of its events: a dismissal requests the next
 * ad, a load may trigger a show.
 */
#include "game/ads/MaxAppOpen.h"

#include "engine/log/Log.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

void MaxAppOpen::LoadAppOpenAd() {
  engine::Log::Info("MAX App Open Load");
  _sdk.LoadAppOpenAd(AppOpenAdUnitId);
}

void MaxAppOpen::OnAppLoadedEvent(const std::string&, const engine::MaxAdInfo&) {
  engine::Log::Info("MAX App Open Loaded Event");
  // The exchange lets the first load alone reach ShowAdIfReady.
  if (!StartedAOA.exchange(true)) ShowAdIfReady();
}

void MaxAppOpen::OnAppOpenDismissedEvent(const std::string&, const engine::MaxAdInfo&) {
  engine::Log::Info("MAX App Open Dismissed Event");
  _sdk.LoadAppOpenAd(AppOpenAdUnitId);
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
