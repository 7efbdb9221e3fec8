#include "platform/AdWorker.h"

#include <pthread.h>

#include <algorithm>
#include <cassert>
#include <exception>
#include <new>
#include <string>

#include "engine/log/Log.h"
#include "engine/util/Background.h"

namespace engine {
namespace {

std::mutex gWorkersMutex;
std::vector<AdWorker*> gWorkers;
std::once_flag gForkHooks;

}  // namespace

AdWorker::AdWorker() {
  if constexpr (!kHaveThreads) return;
  _thread = std::thread([this] { Loop(); });
  std::call_once(gForkHooks, [] { pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild); });
  std::lock_guard lock(gWorkersMutex);
  gWorkers.push_back(this);
}

AdWorker::~AdWorker() {
  {
    std::lock_guard lock(gWorkersMutex);
    std::erase(gWorkers, this);
  }
  Stop();
}

// No worker holds its lock across a fork, so the child can take its state over.
void AdWorker::BeforeFork() {
  gWorkersMutex.lock();
  for (AdWorker* w : gWorkers) w->_mutex.lock();
}

void AdWorker::AfterForkInParent() {
  for (AdWorker* w : gWorkers) w->_mutex.unlock();
  gWorkersMutex.unlock();
}

void AdWorker::AfterForkInChild() {
  for (AdWorker* w : gWorkers) {
    // The parent's thread does not exist here: its handle is let go unjoined (kept, never
    // destroyed), the wait states it may have left are made anew, and a new thread takes over.
    new std::thread(std::move(w->_thread));
    new (&w->_wake) std::condition_variable();
    new (&w->_settled) std::condition_variable();
    w->_running = false;
    w->_mutex.unlock();
    if (!w->_stop) w->_thread = std::thread([w] { w->Loop(); });
  }
  gWorkersMutex.unlock();
}

void AdWorker::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
    _jobs.clear();
  }
  _wake.notify_all();
  if (_thread.joinable() && !OnWorkerThread()) _thread.join();
}

void AdWorker::Post(double delay, std::function<void()> job) {
  bool due;
  {
    std::lock_guard lock(_mutex);
    Job j{_now + std::max(0.0, delay), _nextOrder++, std::move(job)};
    auto at = std::upper_bound(_jobs.begin(), _jobs.end(), j, [](const Job& a, const Job& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    _jobs.insert(at, std::move(j));
    // The worker sleeps until a job is due: a later job only needs a wake-up once the clock gets there.
    due = HasDueLocked();
  }
  if (due) _wake.notify_all();
}

void AdWorker::Advance(double seconds) {
  bool due;
  {
    std::lock_guard lock(_mutex);
    _now += std::max(0.0, seconds);
    due = HasDueLocked();
  }
  // Called every frame: waking the worker when nothing fell due would cost a context switch each time.
  if (due) _wake.notify_all();
  if constexpr (!kHaveThreads) RunDueHere();
}

bool AdWorker::OnWorkerThread() const {
  if constexpr (!kHaveThreads) {
    std::lock_guard lock(_mutex);
    return _running;
  }
  return std::this_thread::get_id() == _thread.get_id();
}

double AdWorker::now() const {
  std::lock_guard lock(_mutex);
  return _now;
}

bool AdWorker::HasDueLocked() const { return !_jobs.empty() && _jobs.front().due <= _now; }

void AdWorker::WaitDue() {
  assert(!OnWorkerThread() && "WaitDue from the worker would wait for itself");
  if constexpr (!kHaveThreads) return RunDueHere();
  std::unique_lock lock(_mutex);
  _settled.wait(lock, [this] { return _stop || (!_running && !HasDueLocked()); });
}

bool AdWorker::Idle() const {
  std::lock_guard lock(_mutex);
  return _jobs.empty() && !_running;
}

// Takes the front job, runs it with the lock let go and takes the lock back; `lock` holds _mutex
// and a job is due.
void AdWorker::RunOne(std::unique_lock<std::mutex>& lock) {
  Job job = std::move(_jobs.front());
  _jobs.erase(_jobs.begin());
  _running = true;
  lock.unlock();
  try {
    job.run();
  } catch (const std::exception& e) {
    // An SDK handler that throws must not take the network's thread with it.
    Log::Error(std::string("ad network: a handler failed: ") + e.what());
  }
  lock.lock();
  _running = false;
}

void AdWorker::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stop || HasDueLocked(); });
    if (_stop) break;
    RunOne(lock);
    _settled.notify_all();
  }
  _settled.notify_all();
}

void AdWorker::RunDueHere() {
  std::unique_lock lock(_mutex);
  if (_running) return;  // a job's own call: the loop below goes on with what it posted
  while (!_stop && HasDueLocked()) RunOne(lock);
}

}  // namespace engine
