/*
 * Maps a show result to pay or not: only Finished gives true, and a value outside the enum takes
 * the same path as Failed.
 */
#include "game/ads/VideoWatched.h"

#include "engine/log/Log.h"
#include "game/ui/VideoToast.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

bool VideoWatched(ShowResult result) {
  switch (result) {
    case ShowResult::Finished: return true;
    case ShowResult::Skipped: engine::Log::Info("Ads skipped"); return false;
    case ShowResult::Failed: break;
  }
  engine::Log::Info("Ads failed");
  VideoToast::ShowNoVideo();
  return false;
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
