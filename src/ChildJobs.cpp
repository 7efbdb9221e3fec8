// Child jobs: fork, let the child write its text into a pipe, and read every pipe as it fills, so
// that no child blocks on a full pipe while the parent waits on another.
#include "src/ChildJobs.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace lasso {
namespace {

using Clock = std::chrono::steady_clock;

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

struct Child {
  pid_t pid;
  int fd;  // the read end of its pipe
  size_t slot;
  Clock::time_point deadline;
};

}  // namespace

void DieWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);  // the parent died before the line above could matter
}

std::vector<ChildOutcome> RunChildJobs(size_t count, int jobs, const std::function<std::string(size_t)>& job,
                                       double secondsEach) {
  std::vector<ChildOutcome> outcomes(count);
  std::vector<Child> running;
  size_t next = 0;
  const pid_t parent = getpid();
  const bool limited = secondsEach > 0;
  const auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(secondsEach));
  // Buffered output would otherwise be written again by every child.
  std::fflush(stdout);
  std::fflush(stderr);
  auto reap = [&](size_t i) {
    close(running[i].fd);
    int status = 0;
    waitpid(running[i].pid, &status, 0);
    ChildOutcome& o = outcomes[running[i].slot];
    o.finished = !o.timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    running.erase(running.begin() + static_cast<long>(i));
  };
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < std::max(1, jobs)) {
      int fds[2];
      if (pipe(fds) != 0) Fail("pipe");
      pid_t pid = fork();
      if (pid < 0) Fail("fork");
      if (pid == 0) {
        DieWithParent(parent);
        close(fds[0]);
        for (Child& c : running) close(c.fd);
        bool ok = false;
        try {
          ok = WriteAll(fds[1], job(next));
        } catch (...) {
        }
        close(fds[1]);
        _exit(ok ? 0 : 1);
      }
      close(fds[1]);
      running.push_back({pid, fds[0], next++, limited ? Clock::now() + limit : Clock::time_point::max()});
    }
    // A child past its time is stopped, not waited on.
    const auto now = Clock::now();
    for (size_t i = running.size(); i-- > 0;) {
      if (now < running[i].deadline) continue;
      kill(running[i].pid, SIGKILL);
      outcomes[running[i].slot].timedOut = true;
      reap(i);
    }
    if (running.empty()) continue;
    int waitMs = -1;
    if (limited) {
      auto soonest = running.front().deadline;
      for (const Child& c : running) soonest = std::min(soonest, c.deadline);
      long ms = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - now).count() + 1;
      waitMs = static_cast<int>(std::clamp<long>(ms, 1, 60000));
    }
    std::vector<pollfd> polls;
    for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), waitMs) < 0) {
      if (errno == EINTR) continue;
      Fail("poll");
    }
    for (size_t i = polls.size(); i-- > 0;) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[8192];
      ssize_t n = read(running[i].fd, buf, sizeof buf);
      if (n > 0)
        outcomes[running[i].slot].out.append(buf, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        reap(i);
    }
  }
  return outcomes;
}

}  // namespace lasso
