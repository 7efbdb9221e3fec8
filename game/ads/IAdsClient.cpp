#include "game/ads/IAdsClient.h"

namespace Vantor::Scripts::Business::Context::AdsClient {
namespace {
IAdsClient* gClient = nullptr;
}

IAdsClient& AdsClients::Current() {
  static NoAdsClient none;
  return gClient ? *gClient : none;
}

void AdsClients::Use(IAdsClient* client) { gClient = client; }

}  // namespace Vantor::Scripts::Business::Context::AdsClient
