// Why a local ad network could not load or show an ad. Console lines name the member, never the number.
#pragma once

#include <string>

namespace engine {

enum class AdErrorCode : int {
  Unspecified = -1,
  NoFill = 204,                      // the network had no ad for the unit this time
  NetworkTimeout = -1001,            // the answer did not come in time
  NotInitialized = -5001,            // asked before the SDK had started
  FullscreenAdAlreadyShowing = -23,  // another full-screen ad is on screen
  FullscreenAdNotReady = -24,        // show asked of a unit with nothing loaded
  AdDisplayFailed = -4205,           // the ad could not be put on screen
  InvalidAdUnitId = -5603,           // empty or unknown unit
};

// "NoFill", "FullscreenAdNotReady", ...
std::string AdErrorCodeName(AdErrorCode code);

}  // namespace engine
