// Handles to tweens: a value moving from its current value to an end over some seconds, with an ease.
// Tweens (one per World) makes them and advances them once a frame, after routines; settings chain:
//   DOMove(coin->transform, dst, 1.5f).SetEase(Ease::OutBack).OnComplete([=] { coin->SetActive(false); });
// A handle stays safe to use after its tween ended or its World is gone: it then reads as inactive
// and its operations do nothing. A tween nested in a sequence is moved by the sequence only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Sequence;
class Tweens;

// What every tween and sequence handle can do and tell.
class TweenHandle {
 public:
  TweenHandle() = default;

  void Play();  // goes on from where it stands (a completed tween stays complete)
  void Pause();
  void TogglePause();
  // Back to the start values, paused; with includeDelay the delay is waited again after Play.
  void Rewind(bool includeDelay = true);
  void Restart(bool includeDelay = true);  // Rewind, then Play
  // Straight to the end values; fires OnComplete (and, withCallbacks, the callbacks on the way).
  // Ignored for a tween that loops forever.
  void Complete(bool withCallbacks = false);
  // Ends it for good; fires OnKill. With complete, Complete runs first.
  void Kill(bool complete = false);

  bool valid() const { return _core != nullptr; }
  bool IsActive() const;   // made and not killed yet
  bool IsPlaying() const;  // active, not paused, not complete
  bool IsComplete() const;
  bool IsNested() const;
  float Elapsed(bool includeLoops = true) const;  // seconds, without the delay
  // Seconds, without the delay; infinity when it loops forever.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a._core == b._core; }

 protected:
  explicit TweenHandle(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}
  static const std::shared_ptr<TweenCore>& CoreOf(const TweenHandle& handle) { return handle._core; }
  bool Controllable() const;                     // active and not nested
  bool Configurable(const char* setting) const;  // may still change what it plays (not started, not nested)

  std::shared_ptr<TweenCore> _core;

  friend class Sequence;
  friend class Tweens;
};

// The chained settings, returning the handle's own type so that chains on a Sequence stay a Sequence.
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  // Settings that change how it plays; they take effect from its next update.
  Self& SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return self();
  }
  Self& SetUpdate(bool realTime) {  // true: paced by real time, also while the game clock is paused
    if (_core) _core->realTime = realTime;
    return self();
  }
  Self& SetAutoKill(bool autoKill) {  // false: kept after completing, to be rewound or restarted
    if (_core) _core->autoKill = autoKill;
    return self();
  }
  // Killed when `object` is destroyed; Tweens::Kill(object) finds it.
  Self& SetTarget(Object* object) {
    if (_core) {
      _core->target = object;
      _core->hasTarget = object != nullptr;
    }
    return self();
  }
  // Killed when `object` is destroyed (without making it the tween's target).
  Self& SetLink(Object* object) {
    if (_core) {
      _core->link = object;
      _core->hasLink = object != nullptr;
    }
    return self();
  }
  // Settings that change its timeline: only before it starts and before it is nested in a sequence.
  Self& SetDelay(float seconds) {
    if (Configurable("SetDelay")) _core->delay = seconds > 0 ? seconds : 0;
    return self();
  }
  Self& SetLoops(int loops, LoopType loopType = LoopType::Restart) {  // -1: forever
    if (Configurable("SetLoops")) {
      _core->loops = loops;
      _core->loopType = loopType;
    }
    return self();
  }
  Self& SetRelative(bool relative = true) {  // the end value is an offset from the start value
    if (Configurable("SetRelative")) _core->relative = relative;
    return self();
  }

  // Callbacks, replacing any set before. OnUpdate: after each update that moved it; OnStepComplete:
  // at the end of each loop; OnComplete: once, at the end of the last loop; OnKill: when killed.
  Self& OnUpdate(std::function<void()> callback) { return Set(&TweenCore::onUpdate, std::move(callback)); }
  Self& OnStepComplete(std::function<void()> callback) {
    return Set(&TweenCore::onStepComplete, std::move(callback));
  }
  Self& OnComplete(std::function<void()> callback) {
    return Set(&TweenCore::onComplete, std::move(callback));
  }
  Self& OnKill(std::function<void()> callback) { return Set(&TweenCore::onKill, std::move(callback)); }

 protected:
  using TweenHandle::TweenHandle;

 private:
  Self& self() { return static_cast<Self&>(*this); }
  Self& Set(std::function<void()> TweenCore::*slot, std::function<void()> callback) {
    if (_core && !_core->killed) (*_core).*slot = std::move(callback);
    return self();
  }
};

// A single tween (also any tween or sequence, seen as a plain tween).
class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;
  Tween(const TweenHandle& any) : TweenOptions(CoreOf(any)) {}  // NOLINT: a sequence is a tween too

 private:
  friend class Tweens;
  explicit Tween(std::shared_ptr<TweenCore> core) : TweenOptions(std::move(core)) {}
};

}  // namespace engine
