/*
 * Measures frame lengths on the steady clock, turns each into clamped real and game deltas, and
 * forwards the static Time calls to the current World's clock, or to one shared fallback clock
 * when there is no World.
 */
#include "engine/time/GameClock.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

double RealClock::NextDelta() {
  auto now = std::chrono::steady_clock::now();
  double d = std::chrono::duration<double>(now - _last).count();
  _last = now;
  return d;
}

void GameClock::Advance(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  _realTime += realDelta;
  _unscaledDelta = std::min(realDelta, kMaximumDelta);
  // A 0.5 s stall at timeScale 1 adds 0.5 to real time, but gives an unscaled delta of 0.333 and a
  // game delta of 0.16.
  _delta = paused() ? 0.0 : std::min(_unscaledDelta * std::max(0.0f, timeScale), kMaximumGameDelta);
  _time += _delta;
  ++_frame;
}

namespace {
GameClock& Clock() {
  static GameClock still;
  World* w = World::Current();
  return w ? w->clock() : still;
}
}  // namespace

float Time::time() { return Clock().time(); }
float Time::deltaTime() { return Clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime(); }
double Time::realtimeSinceStartup() { return Clock().realtimeSinceStartup(); }
float Time::timeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) { Clock().timeScale = scale; }
int64_t Time::frameCount() { return Clock().frameCount(); }

}  // namespace engine
