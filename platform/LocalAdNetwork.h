// What our two local ad networks share: the worker thread their answers come on, the fill draw,
// the house creatives they show, scripted answers for headless runs, and the frame loop's pump that
// moves their clock. A network is made once and outlives the worlds that use it (the program's
// scene, a journey's relaunches); it shows its ads in whichever World is current.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "engine/core/World.h"
#include "platform/AdNetworkSettings.h"
#include "platform/AdOverlay.h"
#include "platform/AdWorker.h"

namespace engine {

class LocalAdNetwork {
 public:
  static constexpr const char* kCreativesFile = "ads/creatives.json";

  explicit LocalAdNetwork(AdNetworkSettings settings, uint32_t seed = 0);
  virtual ~LocalAdNetwork();
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  AdNetworkSettings settings() const;
  void SetSettings(AdNetworkSettings settings);  // for the loads that start from now on

  // Headless runs and journeys: every shown ad plays the next scripted answer; with none left it
  // fails to display, as nobody is there to watch it.
  void SetScripted(bool scripted);
  bool scripted() const { return _scripted; }
  void Script(AdScript answer);
  int scriptedLeft() const;

  AdWorker& worker() { return _worker; }
  // An ad of this network is on screen, or its answers are still on their way.
  bool Busy() const;
  // Shown and not yet reported closed or failed (the last event is still to come).
  bool showing() const { return _showing > 0; }
  // The ad on screen now, if any (frame loop only).
  AdOverlay* overlay() const { return _overlay.get(); }

 protected:
  // Draws whether a load of `unit` finds an ad.
  bool Filled(const std::string& unit);
  // Seconds before a start or load answer, and before the events of a shown ad.
  double LoadDelay() const;
  double EventDelay() const;
  // Puts an ad on screen in the current World from the frame loop. `onShown()` or `onFailed()`
  // runs there first; then `onClosed(watched)` when it goes. The network calls ShowEnded once the
  // show's last event (hidden or display failed) has been raised.
  void Present(bool rewarded, std::function<void()> onShown, std::function<void()> onFailed,
               std::function<void()> onClicked, std::function<void(bool watched)> onClosed);
  // Hooks the current World's pump to this network (not from the worker thread).
  void AttachToWorld();
  void ShowEnded();
  // Derived networks call it first in their destructor: no job may run on their state once it goes.
  void StopWorker();

 private:
  friend class AdNetworkPump;
  AdScript TakeScript();

  mutable std::mutex _mutex;
  AdNetworkSettings _settings;
  std::mt19937 _random;
  std::deque<AdScript> _scripts;
  std::atomic<bool> _scripted{false};
  std::atomic<int> _showing{0};
  size_t _nextCreative = 0;                               // main thread
  Ref<AdOverlay> _overlay;                                // main thread
  std::shared_ptr<int> _life = std::make_shared<int>(0);  // work queued for the frame loop checks it
  AdWorker _worker;  // last: stopped first, before the state its jobs use
};

// Moves every local network's clock by each frame's real time, at the start of the frame, and
// (in lock-step, the default) waits until the answers due by then have been delivered, so a run
// on the manual clock hears them on the same frames every time.
class AdNetworkPump : public WorldSystem {
 public:
  explicit AdNetworkPump(World& world) : _world(world) {}
  void SampleInput() override;

  static void SetLockstep(bool lockstep);
  static bool lockstep();

 private:
  friend class LocalAdNetwork;
  static void Add(LocalAdNetwork* network);
  static void Remove(LocalAdNetwork* network);
  World& _world;
};

}  // namespace engine
