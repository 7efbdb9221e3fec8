// The second ad network, for app-open ads: load one ad for a unit id (answered once, with the ad or
// an error), show a loaded ad and hear its full-screen events; and the application-state notifier,
// which reports the game going to the background and coming back. Answers and events arrive on
// the network's own thread. All calls are thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/AdErrorCode.h"
#include "platform/SdkEvent.h"

namespace engine {

enum class AppState { Foreground, Background };
std::string AppStateName(AppState state);  // "Foreground", "Background"

struct AdmobAdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;  // what the console lines quote
};

struct AdmobAdValue {
  std::string currencyCode;  // "USD"
  int64_t value = 0;         // micros of the currency, as the network reports it
};

struct AdmobAdRequest {};  // what a load carries besides the unit; nothing is targeted here

// One loaded app-open ad; its events fire while and after it is shown.
class AdmobAppOpenAd {
 public:
  virtual ~AdmobAppOpenAd() = default;
  virtual const std::string& unitId() const = 0;
  virtual void Show() = 0;

  SdkEvent<> OnAdFullScreenContentClosed;
  SdkEvent<AdmobAdError> OnAdFullScreenContentFailed;
  SdkEvent<> OnAdFullScreenContentOpened;
  SdkEvent<> OnAdImpressionRecorded;
  SdkEvent<AdmobAdValue> OnAdPaid;
};

class AdmobSdk {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AdmobAppOpenAd> ad, const AdmobAdError* error)>;

  virtual ~AdmobSdk() = default;
  // Exactly one answer: an ad (error null) or an error (ad null).
  virtual void LoadAppOpenAd(const std::string& unit, int orientation, const AdmobAdRequest& request,
                             LoadCallback callback) = 0;

  SdkEvent<AppState> AppStateChanged;
};

}  // namespace engine
