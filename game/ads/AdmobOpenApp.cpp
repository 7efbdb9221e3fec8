#include "game/ads/AdmobOpenApp.h"

#include <atomic>
#include <cstdio>

#include "engine/log/Log.h"
#include "engine/services/MainThreadDispatcher.h"
#include "game/ads/AdmobAppOpenService.h"

namespace AdsClient::Admob {
namespace {

// One waterfall step's answer, handed from the network's thread to the load routine.
struct Answer {
  std::mutex mutex;
  // Set after ad and error are filled, so a routine that sees true finds both in their final
  // state.
  std::atomic<bool> answered{false};
  std::shared_ptr<engine::AdmobAppOpenAd> ad;
  std::string error;
};

// Puts a in place of the first {0}: "(reason: {0})" with "no fill" gives "(reason: no fill)". The
// pattern must contain {0}, otherwise replace throws std::out_of_range.
std::string Format(const char* pattern, const std::string& a) {
  std::string out = pattern;
  out.replace(out.find("{0}"), 3, a);
  return out;
}

}  // namespace

AdmobOpenApp::AdmobOpenApp(std::vector<std::string> adsUnitIds, int orientation,
                           AdmobAppOpenService& adsClient)
    : _adsUnitIds(std::move(adsUnitIds)), _orientation(orientation), _adsClient(adsClient) {}

AdmobOpenApp::~AdmobOpenApp() {
  // Declared outside the locked block, so the subscriptions are released after the mutex is free
  // and while the other members still exist.
  std::vector<engine::SdkSubscription> gone;
  {
    std::lock_guard lock(_mutex);
    gone.swap(_adSubscriptions);
  }
}

bool AdmobOpenApp::IsAdAvailable() const {
  std::lock_guard lock(_mutex);
  // The limit itself is too old: an ad stored at 10:00 is available at 13:59 and no longer at
  // 14:00.
  return _ad && UtcNow() - _loadTime < kAdLifetime;
}

bool AdmobOpenApp::IsFirstTimeShowingAd() const {
  std::lock_guard lock(_mutex);
  return _isFirstTimeShowingAd;
}

bool AdmobOpenApp::isShowingAd() const {
  std::lock_guard lock(_mutex);
  return _isShowingAd;
}

void AdmobOpenApp::LoadAd() {
  if (_adsUnitIds.empty()) return;
  {
    // One waterfall at a time: a second would end by replacing the ad the first one stored.
    std::lock_guard lock(_mutex);
    if ((_ad && UtcNow() - _loadTime < kAdLifetime) || _isLoading) return;
    _isLoading = true;
  }
  // Loads run in the frame loop, whichever thread asked (a closed ad asks from the network's).
  engine::Ref<AdmobAppOpenService> service = &_adsClient;
  engine::MainThreadDispatcher::Post([service] {
    if (AdmobAppOpenService* s = service.get(); s && s->openApp())
      s->StartCoroutine(s->openApp()->LoadRoutine());
  });
}

engine::Routine AdmobOpenApp::LoadRoutine() {
  struct Done {  // however the routine ends, the next LoadAd may start one
    AdmobOpenApp& app;
    ~Done() {
      std::lock_guard lock(app._mutex);
      app._isLoading = false;
    }
  } done{*this};
  const engine::AdmobAdRequest request;
  for (const std::string& unit : _adsUnitIds) {
    auto answer = std::make_shared<Answer>();
    _adsClient.sdk().LoadAppOpenAd(
        unit, _orientation, request,
        [answer](std::shared_ptr<engine::AdmobAppOpenAd> ad, const engine::AdmobAdError* error) {
          {
            std::lock_guard lock(answer->mutex);
            answer->ad = std::move(ad);
            if (error) answer->error = error->message;
          }
          answer->answered = true;
        });
    engine::WaitUntil until{[answer] { return answer->answered.load(); }};
    co_await until;
    std::shared_ptr<engine::AdmobAppOpenAd> ad;
    std::string error;
    {
      std::lock_guard lock(answer->mutex);
      ad = answer->ad;
      error = answer->error;
    }
    if (!ad) {
      engine::Log::Info(Format("Failed to load the ad. (reason: {0})", error));
      continue;
    }
    engine::Log::Info("admob appopen loaded");
    std::lock_guard lock(_mutex);
    _ad = std::move(ad);
    _loadTime = UtcNow();
    co_return;
  }
}

void AdmobOpenApp::ShowAdIfAvailable() {
  engine::Log::Info("show appopen ads");
  std::shared_ptr<engine::AdmobAppOpenAd> ad;
  std::vector<engine::SdkSubscription> previous;  // let go outside the lock: a handler may hold it
  {
    std::lock_guard lock(_mutex);
    if (!_ad || UtcNow() - _loadTime >= kAdLifetime || _isShowingAd) return;
    ad = _ad;
    previous.swap(_adSubscriptions);
    _adSubscriptions.push_back(ad->OnAdFullScreenContentClosed.Subscribe([this] { OnAdDismissed(); }));
    _adSubscriptions.push_back(ad->OnAdFullScreenContentFailed.Subscribe(
        [this](const engine::AdmobAdError& error) { OnAdFailedToPresent(error); }));
    _adSubscriptions.push_back(ad->OnAdFullScreenContentOpened.Subscribe([this] { OnAdPresented(); }));
    _adSubscriptions.push_back(
        ad->OnAdImpressionRecorded.Subscribe([] { engine::Log::Info("app open Recorded ad impression"); }));
    _adSubscriptions.push_back(ad->OnAdPaid.Subscribe([](const engine::AdmobAdValue& value) {
      engine::Log::Info("app open Received paid event. (currency: " + value.currencyCode +
                        ", value: " + std::to_string(value.value));
    }));
    _isFirstTimeShowingAd = true;
    // On screen from now on, not only once the network says it presented the ad: a return to the
    // foreground in between must not show the same ad a second time.
    _isShowingAd = true;
  }
  ad->Show();
}

void AdmobOpenApp::OnAdDismissed() {
  engine::Log::Info("Closed app open ad");
  {
    std::lock_guard lock(_mutex);
    _ad.reset();
    _isShowingAd = false;
  }
  // Outside the locked block, because LoadAd locks the same mutex through IsAdAvailable. _ad is
  // already empty, so the request is not turned away as unneeded.
  LoadAd();
}

void AdmobOpenApp::OnAdFailedToPresent(const engine::AdmobAdError& error) {
  engine::Log::Info(Format("app open Failed to present the ad (reason: {0})", error.message));
  {
    std::lock_guard lock(_mutex);
    _ad.reset();
    _isShowingAd = false;
  }
  LoadAd();
}

void AdmobOpenApp::OnAdPresented() {
  engine::Log::Info("Displayed app open ad");
  std::lock_guard lock(_mutex);
  _isShowingAd = true;
}

}  // namespace AdsClient::Admob
