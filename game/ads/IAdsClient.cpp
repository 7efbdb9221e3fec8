/*
 * Chooses again at every call, so a MaxAdsClient made later is picked up, and the static fallback
 * means there is always an object to return.
 */
#include "game/ads/IAdsClient.h"

#include "game/ads/MaxAdsClient.h"

namespace Vantor::Scripts::Business::Context::AdsClient {
namespace {
IAdsClient* gClient = nullptr;
}

IAdsClient& AdsClients::Current() {
  static NoAdsClient none;
  if (gClient) return *gClient;
  if (MaxAdsClient::Exists()) return *MaxAdsClient::Instance();
  return none;
}

void AdsClients::Use(IAdsClient* client) { gClient = client; }

}  // namespace Vantor::Scripts::Business::Context::AdsClient
