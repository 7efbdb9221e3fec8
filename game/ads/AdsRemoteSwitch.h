// The remote switch that turns rewarded videos off ("isturnonads", default on), read at every
// request. The reader is the game's remote configuration; until one is connected the default holds.
#pragma once

#include <functional>
#include <string>

namespace Vantor::Scripts::Business::Context::AdsClient {

using RemoteBoolReader = std::function<bool(const std::string& key, bool defaultValue)>;

bool IsTurnOnAds();
// Where the remote configuration plugs in (tests put their own answer here); empty: defaults.
void UseRemoteBoolReader(RemoteBoolReader reader);

}  // namespace Vantor::Scripts::Business::Context::AdsClient
