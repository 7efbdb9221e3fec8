/*
 * Holds the installed reader and the refusal event as function-local statics, built on first use
 * whichever caller comes first.
 */
#include "game/ads/AdsRemoteSwitch.h"

#include "game/remoteconfig/TamberRemoteConfig.h"

namespace Vantor::Scripts::Business::Context::AdsClient {
namespace {

RemoteBoolReader& Reader() {
  static RemoteBoolReader reader;
  return reader;
}

}  // namespace

bool IsTurnOnAds() {
  const RemoteBoolReader& reader = Reader();
  // An empty std::function tests false, which selects the remote configuration; both paths pass
  // true as default.
  return reader ? reader("isturnonads", true) : TamberRemoteConfig::GetBoolConfig("isturnonads", true);
}

void UseRemoteBoolReader(RemoteBoolReader reader) { Reader() = std::move(reader); }

engine::Event<>& VideosTurnedOff() {
  static engine::Event<> event;
  return event;
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
