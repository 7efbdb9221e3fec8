// The remote switch that turns rewarded videos off ("isturnonads", default on), read at every
// request, from the game's remote configuration unless a test installs its own reader. A request
// the switch refuses gets no answer (its caller's screen stays as it was), so the refusal is told
// on VideosTurnedOff, for the player to hear why nothing plays.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

using RemoteBoolReader = std::function<bool(const std::string& key, bool defaultValue)>;

bool IsTurnOnAds();
// Tests put their own answer here; empty: the remote configuration.
void UseRemoteBoolReader(RemoteBoolReader reader);
// Raised on the main thread each time the switch refuses a video request.
engine::Event<>& VideosTurnedOff();

}  // namespace Vantor::Scripts::Business::Context::AdsClient
