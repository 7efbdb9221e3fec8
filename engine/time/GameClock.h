// The frame clock: game time (scaled by timeScale, stopped while a pause is held), real time and the
// frame count. The World advances it once per frame by the delta its ClockSource reports.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Hold.h"

namespace engine {

// Where real frame time comes from: the wall clock when playing, a fixed step in tests and headless runs.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual double NextDelta() = 0;  // real seconds since the previous frame
};

class RealClock : public ClockSource {
 public:
  double NextDelta() override;

 private:
  std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

class ManualClock : public ClockSource {
 public:
  explicit ManualClock(double step = 1.0 / 60.0) : step(step) {}
  double NextDelta() override { return step; }
  double step;  // real seconds per frame
};

class GameClock {
 public:
  static constexpr double kFixedDeltaTime = 0.02;     // game seconds of one physics step
  static constexpr int kMaxFixedStepsPerFrame = 8;    // a long stall does not turn into a burst of steps
  static constexpr double kMaximumDelta = 1.0 / 3.0;  // a long stall counts as this much real time
  // A frame's game time is never more than its physics steps can live through: on a very slow
  // machine the game slows down, instead of the level's clock running ahead of the rope and bodies.
  static constexpr double kMaximumGameDelta = kMaxFixedStepsPerFrame * kFixedDeltaTime;

  float time() const { return static_cast<float>(_time); }  // game seconds since start
  double timeAsDouble() const { return _time; }
  float deltaTime() const { return static_cast<float>(_delta); }
  float unscaledDeltaTime() const { return static_cast<float>(_unscaledDelta); }
  double realtimeSinceStartup() const { return _realTime; }  // real seconds since start
  float fixedDeltaTime() const { return static_cast<float>(kFixedDeltaTime); }
  int64_t frameCount() const { return _frame; }

  float timeScale = 1.0f;  // 0 pauses game time, physics and game-time waits

  // Game time stands still while any pause is held, whatever timeScale says, and goes on where it
  // stopped once the last one lets go; real time runs on. The application's own pauses (the window
  // in the background, a full-screen ad, a modal panel) hold one, so whoever sets timeScale (the
  // connectivity gate, at every check) never undoes them, nor they its setting.
  Hold Pause(std::string reason) { return _pauses.Take(std::move(reason)); }
  bool paused() const { return _pauses.any(); }
  std::vector<std::string> pauseReasons() const { return _pauses.reasons(); }

  // Starts a new frame `realDelta` real seconds after the previous one.
  void Advance(double realDelta);

 private:
  double _time = 0, _delta = 0, _unscaledDelta = 0, _realTime = 0;
  int64_t _frame = 0;
  HoldSet _pauses;
};

// Reads the clock of the live World (game code's view of time). Without a World, a still clock.
class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledDeltaTime();
  static double realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
};

}  // namespace engine
