// Our own app-open network behind the AdmobSdk interface. Each unit id has its own fill (the
// waterfall tries them in turn); a load answers once after the latency, on the worker thread.
// A shown ad is an interstitial-style overlay. The application-state notifier follows the
// window: losing focus or being minimised is Background, coming back is Foreground.
#pragma once

#include <memory>
#include <string>

#include "platform/AdmobSdk.h"
#include "platform/LocalAdNetwork.h"

namespace engine {

class LocalAdmobNetwork : public AdmobSdk, public LocalAdNetwork {
 public:
  explicit LocalAdmobNetwork(AdNetworkSettings settings, uint32_t seed = 0);
  ~LocalAdmobNetwork() override;

  void LoadAppOpenAd(const std::string& unit, int orientation, const AdmobAdRequest& request,
                     LoadCallback callback) override;
  // What the window reports (Application's pause notification); also callable by tests.
  void ReportAppState(AppState state);
  int loadsRequested(const std::string& unit) const;

 private:
  class Ad;
  mutable std::mutex _countMutex;
  std::map<std::string, int> _loads;
  int _pauseListener = 0;
};

}  // namespace engine
