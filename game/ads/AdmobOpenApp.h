// Loads one app-open ad through a waterfall of unit ids (first that fills wins), keeps it for up to
// four hours and shows it. Load answers and ad events come on the network's thread: the answer is
// handed to the waiting load routine, and the fields they share are under one lock.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "platform/AdmobSdk.h"

namespace AdsClient::Admob {

class AdmobAppOpenService;

class AdmobOpenApp {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr auto kAdLifetime = std::chrono::hours(4);

  AdmobOpenApp(std::vector<std::string> adsUnitIds, int orientation, AdmobAppOpenService& adsClient);
  ~AdmobOpenApp();

  bool IsAdAvailable() const;
  bool IsFirstTimeShowingAd() const;
  void LoadAd();
  void ShowAdIfAvailable();
  bool isShowingAd() const;

  // The UTC clock the four hours are measured on (tests put a manual one here).
  static inline std::function<Clock::time_point()> UtcNow = [] { return Clock::now(); };

 private:
  engine::Routine LoadRoutine();
  void OnAdDismissed();
  void OnAdFailedToPresent(const engine::AdmobAdError& error);
  void OnAdPresented();

  const std::vector<std::string> _adsUnitIds;
  const int _orientation;
  AdmobAppOpenService& _adsClient;
  mutable std::mutex _mutex;                    // over the fields below
  std::shared_ptr<engine::AdmobAppOpenAd> _ad;  // ready to show, or none
  bool _isShowingAd = false;                    // from the show until dismissed or failed
  bool _isLoading = false;                      // a waterfall is running
  bool _isFirstTimeShowingAd = false;                     // an ad has been shown this run
  Clock::time_point _loadTime;                            // when _ad was stored (UTC)
  std::vector<engine::SdkSubscription> _adSubscriptions;  // of the ad being shown
};

}  // namespace AdsClient::Admob
