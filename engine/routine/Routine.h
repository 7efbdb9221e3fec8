// Timed routines as C++20 coroutines: a function returning Routine may co_await
// WaitForSeconds, WaitForSecondsRealtime, NextFrame, WaitForEndOfFrame, WaitUntil, or another
// Routine (which then runs nested, to completion, before the caller goes on).
//
// A started routine runs at once until its first wait; the scheduler (RoutineScheduler) resumes
// it in the frame loop when its wait is over. Waits are recorded on the task being run, found
// through the scheduler's "running task", so nested routines suspend the whole task.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (_h) _h.destroy();
      _h = std::exchange(other._h, {});
    }
    return *this;
  }
  ~Routine() {
    if (_h) _h.destroy();
  }

  bool valid() const { return static_cast<bool>(_h); }
  bool done() const { return !_h || _h.done(); }
  Handle handle() const { return _h; }

  // Awaiting a routine runs it nested; its failure is rethrown in the caller.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
    _h.promise().continuation = caller;
    return _h;
  }
  void await_resume() const {
    if (_h && _h.promise().error) std::rethrow_exception(_h.promise().error);
  }

 private:
  explicit Routine(Handle h) : _h(h) {}
  Handle _h;
};

// Waits. Each one suspends the running task; using one outside a scheduled routine is a
// programmer's mistake and is reported by an assert.
struct WaitForSeconds {  // seconds of game time (scaled by timeScale)
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {  // seconds of real time
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {  // resumes after the Update step of the next frame
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {  // resumes at the end of this frame, before deferred destruction
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// g++ 12 destroys parts of a temporary holding a lambda twice when it sits inside a co_await
// expression: name the wait first (`WaitUntil until{...}; co_await until;`).
struct WaitUntil {  // checked once per frame after Update; resumes on the first frame it holds
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
