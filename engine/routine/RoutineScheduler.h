// Runs started routines: resumes each when its wait is over, stops those whose owner is gone.
// Owned by the World. A RoutineHandle names one started routine and can stop it; stopping one
// that finished or was already stopped does nothing.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;
class GameClock;
class RoutineScheduler;

class RoutineHandle {
 public:
  RoutineHandle() = default;
  void Stop();
  bool running() const;  // started, not finished, not stopped
  bool valid() const { return _id != 0; }

 private:
  friend class RoutineScheduler;
  RoutineHandle(std::weak_ptr<RoutineScheduler*> scheduler, uint64_t id) : _scheduler(std::move(scheduler)), _id(id) {}
  std::weak_ptr<RoutineScheduler*> _scheduler;
  uint64_t _id = 0;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const GameClock& clock);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` at once until its first wait. With an owner, the routine stops when the owner
  // is destroyed or its object deactivated.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(uint64_t id);
  void StopAllOf(const Component* owner);
  void StopAll();
  bool IsRunning(uint64_t id) const;
  int count() const;

  // Frame loop steps: resume what waited for game/real time, the next frame or a condition;
  // then, later in the frame, what waited for the end of the frame.
  void ResumeTimed();
  void ResumeEndOfFrame();

  // Used by the wait awaitables: the routine being run now records its wait.
  enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };
  static void Suspend(std::coroutine_handle<> at, WaitKind kind, double seconds, std::function<bool()> condition);

 private:
  struct Task;
  bool Ready(const Task& task) const;
  void Run(Task& task);
  void Sweep();

  const GameClock& _clock;
  std::vector<std::unique_ptr<Task>> _tasks;
  uint64_t _nextId = 1;
  int _passes = 0;  // > 0 while a resume pass walks _tasks: removal waits for its end
  std::shared_ptr<RoutineScheduler*> _self;  // handles hold it weakly, so they outlive the scheduler safely
};

}  // namespace engine
