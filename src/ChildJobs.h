// Jobs run each in a child process of its own, a few at a time, each handing its result back as
// text through a pipe. The tools use it where one process can hold only one game scene (the solver
// bot over the catalogue, the escape bench); a job that crashes or hangs costs its own result only.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lasso {

// How one child ended.
struct ChildOutcome {
  std::string out;        // everything the child wrote (the job's text when it finished)
  bool finished = false;  // the job returned and its text was written whole
  bool timedOut = false;  // killed for running past its time
  int signal = 0;         // the signal that ended the child, 0 when none did
};

// Runs job(0) … job(count - 1), each in a forked child, at most `jobs` (≥ 1) at a time; the text a
// job returns is its outcome's `out`. Outcomes come back in job order. With `secondsEach` > 0 a
// child still running that long after it started is killed (SIGKILL). A job that throws ends its
// child without a result. Throws std::runtime_error when a pipe or a child cannot be made.
std::vector<ChildOutcome> RunChildJobs(size_t count, int jobs, const std::function<std::string(size_t)>& job,
                                       double secondsEach = 0);

// First thing in a worker process just forked by `parent`: the worker is killed when its parent dies,
// by kill -9 as well, instead of running on alone; it ends at once if the parent is already gone.
// Call it in a child forked from the main thread (the kernel watches the thread that forked).
void DieWithParent(pid_t parent);

}  // namespace lasso
