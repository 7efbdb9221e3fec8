// Hands work from any thread to the frame loop: Post() queues it, the frame loop's Drain() runs it.
// Work runs on the draining thread in posting order; work posted while draining waits for the next Drain.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadDispatcher {
 public:
  // Thread-safe; callable from worker threads and from work that is itself being drained.
  static void Post(std::function<void()> work);
  // Runs everything posted before the call; returns how many items ran. If an item throws, the items
  // after it stay queued (ahead of anything posted meanwhile) and the exception reaches the caller.
  static size_t Drain();
  // Drops everything queued (test harnesses between cases).
  static void Clear();
  static size_t Pending();
};

}  // namespace engine
