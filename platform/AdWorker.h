// The thread a local ad network answers on. Jobs fall due on the network's own clock, which only
// moves when told (the frame loop moves it by each frame's real time; a test moves it by hand), so
// a delay of 1.5 s means 1.5 s of frames whatever the wall clock does. Due jobs run on the worker
// thread, earliest first, ties in posting order. A process that forks (the level validator) gets a
// fresh worker thread in the child; a job that was running at the fork is lost there.
// A build without threads (the browser's) has no worker: due jobs run in the frame loop, inside
// Advance() and WaitDue(), in the same order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class AdWorker {
 public:
  AdWorker();
  ~AdWorker();  // Stop()
  // Ends the thread once the job in progress is over; jobs still waiting are dropped. Idempotent.
  void Stop();
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  // Thread-safe. `delay` in seconds of the network clock from now (0: as soon as the worker can).
  void Post(double delay, std::function<void()> job);
  // Moves the clock on by `seconds` and wakes the worker for what fell due.
  void Advance(double seconds);
  double now() const;
  // Blocks until every job due by now has run, those they post for now included. Not from the worker.
  void WaitDue();
  // No job is waiting or running.
  bool Idle() const;
  // Without threads: whether a job is running now (they run on the caller's thread).
  bool OnWorkerThread() const;

 private:
  struct Job {
    double due;
    uint64_t order;
    std::function<void()> run;
  };
  bool HasDueLocked() const;
  void Loop();
  void RunOne(std::unique_lock<std::mutex>& lock);  // the front job, lock let go while it runs
  void RunDueHere();                                 // the build without threads
  static void BeforeFork();
  static void AfterForkInParent();
  static void AfterForkInChild();

  mutable std::mutex _mutex;
  std::condition_variable _wake, _settled;
  std::vector<Job> _jobs;  // sorted by (due, order)
  double _now = 0;         // seconds of the network clock
  uint64_t _nextOrder = 0;
  bool _running = false, _stop = false;
  std::thread _thread;  // last: starts once the rest is ready
};

}  // namespace engine
