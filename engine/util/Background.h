// Work the frame loop hands off and later asks after. Where the build has threads it runs on a
// worker at once; in a build without them (the browser's, LASSO_NO_THREADS) it is deferred and runs
// in the frame loop, at the first BackgroundDone() that asks after it, or at a wait.
#pragma once

#include <chrono>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

#if defined(LASSO_NO_THREADS)
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

template <class F>
auto RunInBackground(F&& work) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
  return std::async(kHaveThreads ? std::launch::async : std::launch::deferred, std::forward<F>(work));
}

// Whether the work's result can be had without waiting; deferred work is run here to have it.
template <class T>
bool BackgroundDone(std::future<T>& work) {
  switch (work.wait_for(std::chrono::seconds(0))) {
    case std::future_status::ready: return true;
    case std::future_status::deferred: work.wait(); return true;
    default: return false;
  }
}

}  // namespace engine
