// The remote switch that turns rewarded videos off ("isturnonads", default on), read at every
// request, from the game's remote configuration unless a test installs its own reader.
#pragma once

#include <functional>
#include <string>

namespace Vantor::Scripts::Business::Context::AdsClient {

using RemoteBoolReader = std::function<bool(const std::string& key, bool defaultValue)>;

bool IsTurnOnAds();
// Tests put their own answer here; empty: the remote configuration.
void UseRemoteBoolReader(RemoteBoolReader reader);

}  // namespace Vantor::Scripts::Business::Context::AdsClient
