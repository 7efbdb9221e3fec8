/*
 * Plays the part of an ad network inside the game: it decides whether a unit has an ad, how long
 * answers take, and shows ads as overlays in the current world. Each network registers in a global
 * list, through which the pump advances its worker by the frame's time. Present hands the overlay
 * work to the main thread and reports back through callbacks. Settings, scripted answers and the
 * random generator share one mutex.
 */
#include "platform/LocalAdNetwork.h"

#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine {
namespace {

std::mutex gNetworksMutex;
std::vector<LocalAdNetwork*> gNetworks;
std::atomic<bool> gLockstep{true};

}  // namespace

LocalAdNetwork::LocalAdNetwork(AdNetworkSettings settings, uint32_t seed)
    : _settings(std::move(settings)), _random(seed) {
  AdNetworkPump::Add(this);
}

LocalAdNetwork::~LocalAdNetwork() {
  AdNetworkPump::Remove(this);
  StopWorker();
}

// Dropping _life makes show jobs still queued on the main thread return before they touch this
// object, and silences the close callback of an open overlay.
void LocalAdNetwork::StopWorker() {
  _worker.Stop();
  _life.reset();
}

AdNetworkSettings LocalAdNetwork::settings() const {
  std::lock_guard lock(_mutex);
  return _settings;
}

void LocalAdNetwork::SetSettings(AdNetworkSettings settings) {
  std::lock_guard lock(_mutex);
  _settings = std::move(settings);
}

void LocalAdNetwork::SetScripted(bool scripted) { _scripted = scripted; }

void LocalAdNetwork::Script(AdScript answer) {
  std::lock_guard lock(_mutex);
  _scripts.push_back(answer);
}

int LocalAdNetwork::scriptedLeft() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_scripts.size());
}

// In scripted mode an empty queue means failure, not a normal ad: with one answer queued, the
// first show gets it and the second fails.
AdScript LocalAdNetwork::TakeScript() {
  if (!_scripted) return AdScript::None;
  std::lock_guard lock(_mutex);
  if (_scripts.empty()) return AdScript::Fail;
  AdScript next = _scripts.front();
  _scripts.pop_front();
  return next;
}

// Present raises _showing even for a show that then fails, and does not lower it itself; ShowEnded
// must follow once per show, or this stays true.
bool LocalAdNetwork::Busy() const { return _showing > 0 || !_worker.Idle(); }

void LocalAdNetwork::ShowEnded() { --_showing; }

bool LocalAdNetwork::Filled(const std::string& unit) {
  std::lock_guard lock(_mutex);
  double fill = _settings.FillFor(unit);
  // Fills at or beyond the ends are settled without a draw, so they leave the random sequence
  // untouched; a fill of 0.3 succeeds on a draw of 0.25 but not on 0.3.
  if (fill >= 1) return true;
  if (fill <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(_random) < fill;
}

double LocalAdNetwork::LoadDelay() const {
  std::lock_guard lock(_mutex);
  return _settings.latency;
}

double LocalAdNetwork::EventDelay() const {
  // A shown ad reports at once (a tenth of a second at most): a closed ad must not hold the
  // player's reward back by a whole load's latency.
  std::lock_guard lock(_mutex);
  return std::min(_settings.latency, 0.1);
}

void LocalAdNetwork::AttachToWorld() {
  if (_worker.OnWorkerThread()) return;
  if (World* world = World::Current()) world->System<AdNetworkPump>();
}

void LocalAdNetwork::Present(bool rewarded, std::function<void()> onShown, std::function<void()> onFailed,
                             std::function<void()> onClicked, std::function<void(bool)> onClosed) {
  ++_showing;
  AdScript script = TakeScript();
  if (script == AdScript::Fail) {
    // A scripted failure is reported on the caller's thread before Present returns; the other
    // outcomes come from the posted job.
    onFailed();
    return;
  }
  std::weak_ptr<int> alive = _life;
  MainThreadDispatcher::Post([this, alive, rewarded, script, onShown = std::move(onShown),
                              onFailed = std::move(onFailed), onClicked = std::move(onClicked),
                              onClosed = std::move(onClosed)]() mutable {
    if (alive.expired()) return;
    World* world = World::Current();
    std::shared_ptr<const AdCreatives> creatives;
    if (world) {
      try {
        creatives = world->assets().Load<AdCreatives>(kCreativesFile);
      } catch (const std::exception& e) {
        // A failed load leaves creatives null, so it ends in onFailed just like a missing world.
        Log::Error(std::string("ad network: ") + e.what());
      }
    }
    if (!world || !creatives) {
      onFailed();
      return;
    }
    // Shows take the creatives in turn: with three, the indices run 0, 1, 2, 0.
    const AdCreative& creative = creatives->creatives[_nextCreative++ % creatives->creatives.size()];
    AdOverlayOptions options;
    options.rewarded = rewarded;
    options.countdown = settings().countdown;
    options.script = script;
    options.onClicked = std::move(onClicked);
    options.onClosed = [alive, onClosed = std::move(onClosed)](bool watched) {
      if (!alive.expired()) onClosed(watched);
    };
    _overlay = AdOverlay::Present(*world, creative, creatives->look, std::move(options));
    onShown();
  });
}

void AdNetworkPump::SampleInput() {
  // Working on a copy keeps the list's mutex free while workers advance or are waited for.
  std::vector<LocalAdNetwork*> networks;
  {
    std::lock_guard lock(gNetworksMutex);
    networks = gNetworks;
  }
  const double dt = _world.clock().unscaledDeltaTime();
  for (LocalAdNetwork* n : networks) n->_worker.Advance(dt);
  // All workers get the frame's time before the first wait begins.
  if (gLockstep)
    for (LocalAdNetwork* n : networks) n->_worker.WaitDue();
}

void AdNetworkPump::SetLockstep(bool lockstep) { gLockstep = lockstep; }
bool AdNetworkPump::lockstep() { return gLockstep; }

void AdNetworkPump::Add(LocalAdNetwork* network) {
  std::lock_guard lock(gNetworksMutex);
  gNetworks.push_back(network);
}

void AdNetworkPump::Remove(LocalAdNetwork* network) {
  std::lock_guard lock(gNetworksMutex);
  std::erase(gNetworks, network);
}

}  // namespace engine
