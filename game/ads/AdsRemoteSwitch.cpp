#include "game/ads/AdsRemoteSwitch.h"

namespace Vantor::Scripts::Business::Context::AdsClient {
namespace {

RemoteBoolReader& Reader() {
  static RemoteBoolReader reader;
  return reader;
}

}  // namespace

bool IsTurnOnAds() {
  const RemoteBoolReader& reader = Reader();
  return reader ? reader("isturnonads", true) : true;
}

void UseRemoteBoolReader(RemoteBoolReader reader) { Reader() = std::move(reader); }

}  // namespace Vantor::Scripts::Business::Context::AdsClient
