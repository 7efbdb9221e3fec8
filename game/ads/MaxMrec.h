// The MRec controller (see MaxAdViewFormat): made at the bottom centre, only when its unit id is set.
#pragma once

#include <string>

#include "game/ads/MaxAdViewFormat.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxMrec : public MaxAdViewFormat {
 public:
  MaxMrec(std::string mRecAdUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient);
  void ToggleMRecVisibility(bool isActive) { Toggle(isActive); }
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
