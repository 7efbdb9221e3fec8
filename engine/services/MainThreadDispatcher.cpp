// The queue behind MainThreadDispatcher. Drain swaps the queue out under the lock and runs the work
// without it, so work may Post (or log through services that Post) without deadlocking.
#include "engine/services/MainThreadDispatcher.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {

std::mutex gMutex;
std::deque<std::function<void()>> gQueue;

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(gMutex);
  gQueue.push_back(std::move(work));
}

size_t MainThreadDispatcher::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    batch.swap(gQueue);
  }
  size_t ran = 0;
  while (!batch.empty()) {
    std::function<void()> work = std::move(batch.front());
    batch.pop_front();
    try {
      work();
    } catch (...) {
      // Put back what this batch has not run yet, in front of work posted meanwhile: nothing is lost.
      std::lock_guard lock(gMutex);
      gQueue.insert(gQueue.begin(), std::make_move_iterator(batch.begin()),
                    std::make_move_iterator(batch.end()));
      throw;
    }
    ++ran;
  }
  return ran;
}

void MainThreadDispatcher::Clear() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(gMutex);
    dropped.swap(gQueue);
  }
  // Destroyed outside the lock: a captured object's destructor may Post.
}

size_t MainThreadDispatcher::Pending() {
  std::lock_guard lock(gMutex);
  return gQueue.size();
}

}  // namespace engine
