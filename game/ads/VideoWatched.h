// What every button that asks for a rewarded video does with the answer before paying: a skipped
// video pays nothing, a failed one pays nothing and tells the player none could be shown.
#pragma once

#include "game/ads/IAdsClient.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

// True when the video was watched to the end; otherwise logs "Ads skipped" or "Ads failed" and,
// for a failure, shows the no-video note. Beside ShowResult, so a call with one finds it.
bool VideoWatched(ShowResult result);

}  // namespace Vantor::Scripts::Business::Context::AdsClient
