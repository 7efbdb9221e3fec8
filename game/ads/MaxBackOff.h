// The reload after a failed load, shared by the rewarded, rewarded-interstitial and interstitial
// controllers: 2, 4, 8, 16 seconds, then 16 for every further failure, waited in game time (so it
// stands still while the game's time scale is 0).
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/routine/Routine.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

inline float BackOffDelay(int retryAttempt) {
  return std::pow(2.0f, static_cast<float>(std::min(4, retryAttempt)));
}

inline engine::Routine BackOffReload(float delay, std::function<void()> reload) {
  co_await engine::WaitForSeconds{delay};
  reload();
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
