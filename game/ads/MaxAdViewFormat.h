// What the banner and the MRec controllers share: make the view of their unit at a position, log the
// format's events (loaded, load failed, clicked, revenue paid), report every paid impression to the
// client, and show or hide the view on request. A failed load is left to the SDK's own refresh.
#pragma once

#include <string>
#include <vector>

#include "platform/MaxSdk.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

class MaxAdsClient;

// The SDK's calls and events of one view format, and the word its log lines start with.
struct AdViewFormat {
  engine::MaxAdViewEvents engine::MaxSdk::*events;
  void (engine::MaxSdk::*create)(const std::string& unit, engine::MaxAdViewPosition position);
  void (engine::MaxSdk::*show)(const std::string& unit);
  void (engine::MaxSdk::*hide)(const std::string& unit);
  const char* name;  // "Banner", "MRec"
};

class MaxAdViewFormat {
 public:
  MaxAdViewFormat(const MaxAdViewFormat&) = delete;
  MaxAdViewFormat& operator=(const MaxAdViewFormat&) = delete;

 protected:
  // Subscribes to the format's events, then asks the SDK to make the view.
  MaxAdViewFormat(std::string adUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient,
                  const AdViewFormat& format);
  ~MaxAdViewFormat() = default;
  void Toggle(bool isActive);
  engine::MaxSdk& Sdk() const;
  const std::string& adUnitId() const { return _adUnitId; }

 private:
  void Log(const std::string& what) const;

  const std::string _adUnitId;
  const engine::MaxAdViewPosition _position;
  MaxAdsClient& _adsClient;
  const AdViewFormat _format;
  std::vector<engine::SdkSubscription> _subscriptions;  // last: gone before the rest
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
