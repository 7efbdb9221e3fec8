// The tween handles: controls and state readings, each safe on an empty, killed or nested tween.

#include "engine/tween/Tween.h"

#include <limits>
#include <string>

#include "engine/log/Log.h"

namespace engine {

// Gate of the controls below, which do nothing and log nothing when it is false. A nested tween is
// refused because its sequence moves it.
bool TweenHandle::Controllable() const { return _core && !_core->killed && !_core->nested; }

// Settings must come before the first update. A late one is dropped with a warning giving the
// first reason that applies; an empty handle is refused silently.
bool TweenHandle::Configurable(const char* setting) const {
  if (!_core) return false;
  const char* why = _core->killed    ? "it was killed"
                    : _core->nested  ? "it is nested in a sequence"
                    : _core->started ? "it has already started"
                                     : nullptr;
  if (why) Log::Warning(std::string("Tween.") + setting + " ignored: " + why);
  return !why;
}

void TweenHandle::Play() {
  if (Controllable()) _core->playing = true;
}

void TweenHandle::Pause() {
  if (Controllable()) _core->playing = false;
}

void TweenHandle::TogglePause() {
  if (Controllable()) _core->playing = !_core->playing;
}

void TweenHandle::Rewind(bool includeDelay) {
  if (Controllable()) _core->Rewind(includeDelay);
}

void TweenHandle::Restart(bool includeDelay) {
  if (!Controllable()) return;
  auto core = _core;  // the rewind may run callbacks that drop this handle
  core->Rewind(includeDelay);
  // A callback during the rewind may have killed the tween, so this is checked again before it is
  // set playing.
  if (!core->killed) core->playing = true;
}

void TweenHandle::Complete(bool withCallbacks) {
  // The temporary shared pointer lives until the end of the statement, so the core outlasts a
  // callback that drops this handle.
  if (Controllable()) std::shared_ptr<TweenCore>(_core)->Complete(withCallbacks);
}

void TweenHandle::Kill(bool complete) {
  if (!Controllable()) return;
  auto core = _core;
  // Completing comes first, while the tween is still alive, and without the callbacks that
  // Complete(true) asks for. The local copy keeps the core alive through both calls.
  if (complete) core->Complete(false);
  core->Kill();
}

bool TweenHandle::IsActive() const { return _core && !_core->killed; }

// The playing flag alone is not enough: Play() can set it on a completed tween, which still does
// not count as playing.
bool TweenHandle::IsPlaying() const { return IsActive() && _core->playing && !_core->complete; }

bool TweenHandle::IsComplete() const { return _core && _core->complete; }

bool TweenHandle::IsNested() const { return _core && _core->nested; }

float TweenHandle::Elapsed(bool includeLoops) const {
  if (!_core) return 0;
  // The position runs on across loops, so the loops already done are subtracted: position 2.5 in
  // loop 2 with a loop duration of 1 gives 0.5.
  return static_cast<float>(includeLoops ? _core->position
                                         : _core->position - _core->loop * _core->LoopDuration());
}

float TweenHandle::Duration(bool includeLoops) const {
  if (!_core) return 0;
  return static_cast<float>(includeLoops ? _core->FullDuration() : _core->LoopDuration());
}

int TweenHandle::CompletedLoops() const {
  if (!_core) return 0;
  // While running, the index of the current loop equals the number of loops behind it: 2 during
  // the third. Once complete, the full count is given instead.
  return _core->complete ? _core->EffectiveLoops() : _core->loop;
}

}  // namespace engine
