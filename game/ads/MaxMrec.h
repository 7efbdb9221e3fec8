// The MRec controller: makes the MRec at the bottom centre and logs its events; made only when its
// unit id is set. A failed load is left to the SDK's own refresh.
#pragma once

#include <string>
#include <vector>

#include "engine/services/MaxSdk.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxAdsClient;

class MaxMrec {
 public:
  MaxMrec(std::string mRecAdUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient);
  void ToggleMRecVisibility(bool isActive);

 private:
  const std::string _mRecAdUnitId;
  const engine::MaxAdViewPosition _position;
  MaxAdsClient& _adsClient;
  std::vector<engine::SdkSubscription> _subscriptions;  // last
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
