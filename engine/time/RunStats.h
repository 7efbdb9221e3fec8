// What a run cost, for `lasso --stats`: the start-up phases (milliseconds since the program began,
// marked by the engine where each phase ends) and the work of every frame (its time inside
// World::Frame, without the wait for the next one). One record per process; recording is off
// until Enable, so tests and tools pay nothing.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace engine {

class RunStats {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts recording; the start-up phases count from `start` (the program's first instruction
  // of its own, in practice).
  static void Enable(Clock::time_point start = Clock::now());
  static bool enabled();

  // Marks the end of a start-up phase ("window", "audio", "scene", "first frame"); only the first
  // mark of each name counts. Nothing while recording is off.
  static void Mark(const std::string& phase);
  // One frame's work in seconds.
  static void AddFrame(double seconds);

  struct Phase {
    std::string name;
    double ms = 0;  // since the start
  };
  // A frame of 60 a second has 1/60 s for its work and the wait for the screen.
  static constexpr double kFrameBudgetMs = 1000.0 / 60;
  static constexpr int kSlowestShown = 5;
  struct SlowFrame {
    int index = 0;   // the run's frames counted from 0
    double ms = 0;   // its work
  };
  struct Summary {
    int frames = 0;
    double seconds = 0;  // wall time from the first frame's start to the last one's end
    double fps = 0;
    double p50Ms = 0, p95Ms = 0, maxMs = 0;  // frame work
    int overBudget = 0;                      // frames whose work took longer than kFrameBudgetMs
    std::vector<SlowFrame> slowest;          // at most kSlowestShown, slowest first
    std::vector<Phase> phases;               // in the order they were marked
  };
  static Summary Summarise();
  // The summary as the few lines `--stats` prints.
  static std::string Report();
  // Forgets everything and stops recording (tests).
  static void Reset();
};

// Times one frame's work into RunStats while recording is on.
class FrameTimer {
 public:
  FrameTimer();
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

 private:
  bool _on;
  RunStats::Clock::time_point _begin;
};

}  // namespace engine
