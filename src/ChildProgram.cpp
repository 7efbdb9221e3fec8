// A child program: posix_spawn with its standard output and error on two pipes whose read ends never
// block, so Poll() costs a frame nothing; the child is reaped by whoever sees it end, or killed first
// by the destructor.
#include "src/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace lasso {
namespace {

std::mutex runDataMutex;
std::filesystem::path runDataDir;  // RecordRunDataDir's folder

std::filesystem::path RunDataDir() {
  std::lock_guard<std::mutex> lock(runDataMutex);
  return runDataDir;
}

void CloseBoth(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}

}  // namespace

void RecordRunDataDir(const std::filesystem::path& dir) {
  std::lock_guard<std::mutex> lock(runDataMutex);
  runDataDir = dir;
}

std::filesystem::path RunningProgram() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) throw std::runtime_error("cannot find the lasso program to run again");
  return std::string(buf, static_cast<size_t>(n));
}

ChildProgram::ChildProgram(const std::vector<std::string>& args, const std::filesystem::path& program,
                           const std::filesystem::path& gameData,
                           const std::vector<std::string>& environment) {
  const std::string exe = program.empty() ? RunningProgram().string() : program.string();
  std::vector<std::string> words = {exe};
  words.insert(words.end(), args.begin(), args.end());
  const std::filesystem::path data = gameData.empty() ? RunDataDir() : gameData;
  if (!data.empty()) words.insert(words.end(), {"--assets", data.string()});
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Its environment: `environment`, then this process's own but for the names given there.
  std::vector<std::string> variables = environment;
  auto name = [](std::string_view v) { return v.substr(0, v.find('=')); };
  for (char** e = environ; *e; ++e) {
    const bool replaced = std::any_of(environment.begin(), environment.end(),
                                      [&](const std::string& v) { return name(v) == name(*e); });
    if (!replaced) variables.push_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  // Close-on-exec from the start: a child another thread spawns meanwhile must not hold our pipes open.
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot start ") + exe + ": no pipe");
  if (pipe2(err, O_CLOEXEC) != 0) {
    CloseBoth(out);
    throw std::runtime_error(std::string("cannot start ") + exe + ": no pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // Files this process opened without close-on-exec (a library's, say) stay with it: a store lock
  // held on by the child would outlive the game that took it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  int rc = posix_spawn(&_pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    throw std::runtime_error("cannot start " + exe + ": " + std::strerror(rc));
  }
  _outFd = out[0];
  _errFd = err[0];
  fcntl(_outFd, F_SETFL, O_NONBLOCK);
  fcntl(_errFd, F_SETFL, O_NONBLOCK);
}

ChildProgram::~ChildProgram() {
  if (!_ended) kill(_pid, SIGKILL);
  if (_outFd >= 0) close(_outFd);
  if (_errFd >= 0) close(_errFd);
  if (!_ended) Reap(true);
}

void ChildProgram::Read(int& fd, std::string& into) {
  if (fd < 0) return;
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    close(fd);  // its end, or an error that reading again would only repeat
    fd = -1;
    return;
  }
}

bool ChildProgram::Reap(bool block) {
  int status = 0;
  pid_t r;
  do r = waitpid(_pid, &status, block ? 0 : WNOHANG);
  while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  _ended = true;
  if (r == _pid) {
    _exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    _signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return true;
}

bool ChildProgram::Poll() {
  if (_ended) return true;
  Read(_outFd, _out);
  Read(_errFd, _err);
  // Its pipes end with it (or with the last of its own children, which die with it): reaped after
  // that, everything it wrote has been read.
  if (_outFd >= 0 || _errFd >= 0) return false;
  return Reap(false);
}

void ChildProgram::Wait() {
  while (!_ended && (_outFd >= 0 || _errFd >= 0)) {
    pollfd fds[2] = {{_outFd, POLLIN, 0}, {_errFd, POLLIN, 0}};  // a negative fd is skipped
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    Read(_outFd, _out);
    Read(_errFd, _err);
  }
  if (!_ended) Reap(true);
}

}  // namespace lasso
