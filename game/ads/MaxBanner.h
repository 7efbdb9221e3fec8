// The banner controller (see MaxAdViewFormat): made at the bottom centre, transparent behind. The
// client keeps it hidden.
#pragma once

#include <string>

#include "game/ads/MaxAdViewFormat.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxBanner : public MaxAdViewFormat {
 public:
  MaxBanner(std::string bannerAdUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient);
  void ToggleBannerVisibility(bool isActive) { Toggle(isActive); }
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
