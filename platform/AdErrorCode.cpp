/*
 * Maps an error code to its enumerator's name for use in text.
 */
#include "platform/AdErrorCode.h"

namespace engine {

std::string AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified: return "Unspecified";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
    case AdErrorCode::NotInitialized: return "NotInitialized";
    case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case AdErrorCode::InvalidAdUnitId: return "InvalidAdUnitId";
  }
  // Reached by a number cast to the enum that matches no enumerator: 7, for instance, reads
  // "Unspecified".
  return "Unspecified";
}

}  // namespace engine
