/*
 * Loads and shows app-open ads by posting delayed jobs to the worker thread. A load answers
 * through its callback with an Ad or an error; Show hands the ad to Present, whose frame-loop
 * callbacks post the ad's events back to the worker. Those jobs hold a shared pointer to the Ad,
 * so it lives until its last event is out. The network must outlive its Ads, which keep a plain
 * reference to it.
 */
#include "platform/LocalAdmobNetwork.h"

#include "engine/core/Application.h"

namespace engine {

std::string AppStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

// One loaded ad: shown once at most.
class LocalAdmobNetwork::Ad : public AdmobAppOpenAd {
 public:
  Ad(LocalAdmobNetwork& network, std::string unit) : _network(network), _unit(std::move(unit)) {}
  const std::string& unitId() const override { return _unit; }

  void Show() override {
    // exchange sets the flag and reads its old value in one step, so of two threads calling Show
    // at once just one gets through. This branch skips ShowEnded because it never called Present.
    if (_shown.exchange(true)) {
      _network.worker().Post(_network.EventDelay(), [self = Self()] {
        self->OnAdFullScreenContentFailed.Raise(
            {AdErrorCode::FullscreenAdAlreadyShowing, "The ad has already been shown"});
      });
      return;
    }
    const double delay = _network.EventDelay();
    // Revenue in millionths of a dollar: 0.5 is raised as 500000.
    const double micros = _network.settings().RevenueFor("APPOPEN") * 1e6;
    LocalAdmobNetwork& network = _network;
    auto self = Self();
    network.Present(
        false,
        [&network, self, delay, micros] {
          network.worker().Post(delay, [self, micros] {
            self->OnAdFullScreenContentOpened.Raise();
            self->OnAdImpressionRecorded.Raise();
            self->OnAdPaid.Raise({"USD", static_cast<int64_t>(micros)});
          });
        },
        [&network, self, delay] {
          network.worker().Post(delay, [&network, self] {
            self->OnAdFullScreenContentFailed.Raise(
                {AdErrorCode::AdDisplayFailed, "The ad could not be shown"});
            network.ShowEnded();
          });
        },
        [] {},
        [&network, self, delay](bool) {
          network.worker().Post(delay, [&network, self] {
            self->OnAdFullScreenContentClosed.Raise();
            network.ShowEnded();
          });
        });
  }

  std::weak_ptr<Ad> weakSelf;

 private:
  std::shared_ptr<Ad> Self() { return weakSelf.lock(); }
  LocalAdmobNetwork& _network;
  std::string _unit;
  std::atomic<bool> _shown{false};
};

LocalAdmobNetwork::LocalAdmobNetwork(AdNetworkSettings settings, uint32_t seed)
    : LocalAdNetwork(std::move(settings), seed) {
  _pauseListener = Application::AddPauseListener(
      [this](bool isPause) { ReportAppState(isPause ? AppState::Background : AppState::Foreground); });
}

LocalAdmobNetwork::~LocalAdmobNetwork() {
  // Goes first, so a pause notification can't post a job while the worker is being stopped.
  Application::RemovePauseListener(_pauseListener);
  StopWorker();
}

void LocalAdmobNetwork::ReportAppState(AppState state) {
  worker().Post(0, [this, state] { AppStateChanged.Raise(state); });
}

int LocalAdmobNetwork::loadsRequested(const std::string& unit) const {
  std::lock_guard lock(_countMutex);
  auto it = _loads.find(unit);
  return it == _loads.end() ? 0 : it->second;
}

void LocalAdmobNetwork::LoadAppOpenAd(const std::string& unit, int, const AdmobAdRequest&,
                                      LoadCallback callback) {
  AttachToWorld();
  {
    std::lock_guard lock(_countMutex);
    ++_loads[unit];
  }
  worker().Post(LoadDelay(), [this, unit, callback = std::move(callback)] {
    // Tested before Filled, so an empty id uses up no draw. The error passed to the callback is a
    // local: its pointer is good only during the call.
    if (unit.empty()) {
      AdmobAdError error{AdErrorCode::InvalidAdUnitId, "The ad unit id is empty"};
      callback(nullptr, &error);
    } else if (!Filled(unit)) {
      AdmobAdError error{AdErrorCode::NoFill, "No fill"};
      callback(nullptr, &error);
    } else {
      auto ad = std::make_shared<Ad>(*this, unit);
      // Must precede the callback, which may call Show at once, and Show needs Self().
      ad->weakSelf = ad;
      callback(ad, nullptr);
    }
  });
}

}  // namespace engine
