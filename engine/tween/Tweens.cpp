// The per-World tween system: the frame update of every live tween, killing by target, and the sweep
// that lets go of killed tweens.

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <string>

#include "engine/tween/SequenceCore.h"

namespace engine {

Tweens::Tweens(World& world)
    : _world(world),
      _lastGameTime(world.clock().timeAsDouble()),
      _lastRealTime(world.clock().realtimeSinceStartup()) {}

Tweens::~Tweens() {
  // The scene is gone by now: no callback may run. Letting go of the callbacks breaks the cycles of
  // tweens whose callbacks hold their own handles.
  for (auto& core : _live) {
    core->killed = true;
    core->playing = false;
    ++core->generation;
    core->Release();
  }
}

Tween Tweens::Add(std::shared_ptr<TweenCore> core) {
  core->bornFrame = _world.clock().frameCount();
  _live.push_back(core);
  return Tween(std::move(core));
}

Sequence Tweens::CreateSequence() {
  auto core = std::make_shared<SequenceCore>();
  Add(core);
  return Sequence(std::move(core));
}

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  // By index: completing runs callbacks, which may add tweens.
  for (size_t i = 0; i < _live.size(); ++i) {
    std::shared_ptr<TweenCore> core = _live[i];
    if (core->killed || core->nested || !core->hasTarget || core->target.get() != target) continue;
    if (complete) core->Complete(false);
    core->Kill();
    ++count;
  }
  return count;
}

int Tweens::KillAll(bool complete) {
  int count = 0;
  for (size_t i = 0; i < _live.size(); ++i) {
    std::shared_ptr<TweenCore> core = _live[i];
    if (core->killed || core->nested) continue;
    if (complete) core->Complete(false);
    core->Kill();
    ++count;
  }
  return count;
}

int Tweens::ActiveCount() const {
  return static_cast<int>(
      std::count_if(_live.begin(), _live.end(), [](auto& core) { return !core->killed && !core->nested; }));
}

void Tweens::LateUpdate() {
  const GameClock& clock = _world.clock();
  const double gameDelta = clock.timeAsDouble() - _lastGameTime;
  const double realDelta = clock.realtimeSinceStartup() - _lastRealTime;
  _lastGameTime = clock.timeAsDouble();
  _lastRealTime = clock.realtimeSinceStartup();
  const int64_t frame = clock.frameCount();

  // By index, re-reading the size: tweens made by callbacks join this same update.
  for (size_t i = 0; i < _live.size(); ++i) {
    std::shared_ptr<TweenCore> core = _live[i];  // callbacks may drop every other handle to it
    if (core->killed || core->nested) continue;
    if (!core->TargetsAlive()) {
      core->Kill();
      continue;
    }
    if (!core->playing || core->complete) continue;
    const double dt = core->bornFrame == frame ? 0 : core->realTime ? realDelta : gameDelta;
    try {
      core->Advance(dt);
    } catch (const std::exception& e) {
      // A getter or setter failed: that tween can't go on, the others can.
      Log::Error(std::string("a tween failed and was killed: ") + e.what());
      core->Kill();
    }
  }
  Sweep();
}

void Tweens::Sweep() {
  std::erase_if(_live, [](const std::shared_ptr<TweenCore>& core) {
    if (core->nested) return true;  // its sequence holds it
    if (!core->killed) return false;
    core->Release();
    return true;
  });
}

}  // namespace engine
