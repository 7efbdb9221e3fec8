#include "engine/routine/RoutineScheduler.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/GameClock.h"

namespace engine {

struct RoutineScheduler::Task {
  uint64_t id = 0;
  Routine root;
  std::coroutine_handle<> resumeAt;  // the innermost suspended routine of the task
  WaitKind wait = WaitKind::None;
  double since = 0;        // game or real seconds when the wait began, by wait kind
  float seconds = 0;       // the wait's length, compared at its own (float) precision
  int64_t sinceFrame = 0;  // frame in which the wait began: never resumed in that same frame
  std::function<bool()> condition;
  const Component* owner = nullptr;
  std::weak_ptr<const LifeToken> ownerLife;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

namespace {
// The task being resumed now; waits record themselves on it.
thread_local RoutineScheduler* tRunningScheduler = nullptr;
thread_local void* tRunningTask = nullptr;
thread_local const GameClock* tRunningClock = nullptr;
}  // namespace

void RoutineHandle::Stop() {
  if (auto s = _scheduler.lock()) (*s)->Stop(_id);
}

bool RoutineHandle::running() const {
  auto s = _scheduler.lock();
  return s && (*s)->IsRunning(_id);
}

RoutineScheduler::RoutineScheduler(const GameClock& clock)
    : _clock(clock), _self(std::make_shared<RoutineScheduler*>(this)) {}

RoutineScheduler::~RoutineScheduler() {
  _self.reset();
  StopAll();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid() || routine.done()) return {};
  auto task = std::make_unique<Task>();
  task->id = _nextId++;
  task->resumeAt = routine.handle();
  task->root = std::move(routine);
  task->owner = owner;
  if (owner) task->ownerLife = owner->Life();
  Task& t = *task;
  _tasks.push_back(std::move(task));
  RoutineHandle handle(_self, t.id);
  Run(t);  // a started routine runs at once until its first wait
  if (_passes == 0 && !tRunningTask) Sweep();
  return handle;
}

void RoutineScheduler::Suspend(std::coroutine_handle<> at, WaitKind kind, double seconds,
                               std::function<bool()> condition) {
  assert(tRunningTask && "a routine wait was awaited outside a started routine");
  auto* task = static_cast<Task*>(tRunningTask);
  task->resumeAt = at;
  task->wait = kind;
  task->sinceFrame = tRunningClock->frameCount();
  task->condition = std::move(condition);
  task->seconds = static_cast<float>(seconds);
  if (kind == WaitKind::GameTime) task->since = tRunningClock->timeAsDouble();
  if (kind == WaitKind::RealTime) task->since = tRunningClock->realtimeSinceStartup();
}

void RoutineScheduler::Run(Task& task) {
  auto* prevScheduler = tRunningScheduler;
  auto* prevTask = tRunningTask;
  auto* prevClock = tRunningClock;
  tRunningScheduler = this, tRunningTask = &task, tRunningClock = &_clock;
  task.running = true;
  task.wait = WaitKind::None;
  task.resumeAt.resume();
  task.running = false;
  tRunningScheduler = prevScheduler, tRunningTask = prevTask, tRunningClock = prevClock;
  if (task.root.done()) {
    task.finished = true;
    if (auto error = task.root.handle().promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        std::string who = task.owner && task.owner->gameObject() ? task.owner->gameObject()->name : "?";
        Log::Error("a routine of '" + who + "' failed: " + e.what());
      } catch (...) {
        Log::Error("a routine failed");
      }
    }
  } else if (task.wait == WaitKind::None) {
    // Suspended on something that is not one of our waits: nothing would ever resume it.
    Log::Error("a routine awaited something the scheduler cannot resume; it was stopped");
    task.stopped = true;
  }
}

bool RoutineScheduler::Ready(const Task& t) const {
  if (t.stopped || t.finished || t.running) return false;
  if (_clock.frameCount() <= t.sinceFrame && t.wait != WaitKind::EndOfFrame) return false;
  switch (t.wait) {
    case WaitKind::NextFrame: return true;
    // Elapsed time is rounded to float like the requested seconds: WaitForSeconds(0.1f) is a hair
    // over 0.1 s, and must still end on the frame where six 1/60 s frames make 0.1 s.
    case WaitKind::GameTime: return static_cast<float>(_clock.timeAsDouble() - t.since) >= t.seconds;
    case WaitKind::RealTime: return static_cast<float>(_clock.realtimeSinceStartup() - t.since) >= t.seconds;
    case WaitKind::Until: return t.condition();
    default: return false;
  }
}

void RoutineScheduler::ResumeTimed() {
  // Routines started during this pass wait for the next one.
  ++_passes;
  size_t n = _tasks.size();
  for (size_t i = 0; i < n && i < _tasks.size(); ++i) {
    Task& t = *_tasks[i];
    if (t.owner) {
      auto life = t.ownerLife.lock();
      if (!life || life->destroying || !t.owner->gameObject()->activeInHierarchy()) {
        t.stopped = true;
        continue;
      }
    }
    if (t.wait != WaitKind::EndOfFrame && Ready(t)) Run(t);
  }
  --_passes;
  Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
  ++_passes;
  size_t n = _tasks.size();
  for (size_t i = 0; i < n && i < _tasks.size(); ++i) {
    Task& t = *_tasks[i];
    if (t.wait == WaitKind::EndOfFrame && !t.stopped && !t.finished && !t.running) {
      if (t.owner) {
        auto life = t.ownerLife.lock();
        if (!life || life->destroying) {
          t.stopped = true;
          continue;
        }
      }
      Run(t);
    }
  }
  --_passes;
  Sweep();
}

void RoutineScheduler::Sweep() {
  // A task that stopped itself while running is removed here, after its resume returned.
  std::erase_if(_tasks, [](const std::unique_ptr<Task>& t) { return !t->running && (t->stopped || t->finished); });
}

void RoutineScheduler::Stop(uint64_t id) {
  for (auto& t : _tasks)
    if (t->id == id) t->stopped = true;
  if (!tRunningTask && _passes == 0) Sweep();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& t : _tasks)
    if (t->owner == owner) t->stopped = true;
  if (!tRunningTask && _passes == 0) Sweep();
}

void RoutineScheduler::StopAll() {
  for (auto& t : _tasks) t->stopped = true;
  if (!tRunningTask && _passes == 0) _tasks.clear();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  for (auto& t : _tasks)
    if (t->id == id) return !t->stopped && !t->finished;
  return false;
}

int RoutineScheduler::count() const {
  int n = 0;
  for (auto& t : _tasks) n += !t->stopped && !t->finished;
  return n;
}

// The waits.
void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::GameTime, seconds, nullptr);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::RealTime, seconds, nullptr);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::NextFrame, 0, nullptr);
}
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<> h) const {
  RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::EndOfFrame, 0, nullptr);
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  RoutineScheduler::Suspend(h, RoutineScheduler::WaitKind::Until, 0, condition);
}

}  // namespace engine
