// The lasso program run again in a child process with other arguments, its standard output and
// error read as they come. The solver bot needs a process of its own (one process holds one game
// scene), and a caller that draws frames meanwhile must never block on it: Poll() reads what is there
// and returns at once. The owner is the child's parent: a child still running when its owner goes is
// killed and reaped, never left behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lasso {

class ChildProgram {
 public:
  // Starts `program` (empty: this very program) with `args`. `gameData` (empty: the folder this run
  // found, RecordRunDataDir) is passed on as --assets, so the child plays on the data this run plays
  // on; with neither the child looks for it as this program did. `environment` ("NAME=value")
  // is added to this process's environment for it, replacing a variable of the same name. Standard input is
  // /dev/null; no other open file of this process (the store, its lock, a window) reaches the child. Throws
  // std::runtime_error when the child cannot be started.
  ChildProgram(const std::vector<std::string>& args, const std::filesystem::path& program = {},
               const std::filesystem::path& gameData = {}, const std::vector<std::string>& environment = {});
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Reads what the child has written so far, without blocking; true once it has ended and been reaped.
  bool Poll();
  // Blocks until the child has ended and been reaped.
  void Wait();

  const std::string& out() const { return _out; }  // its standard output so far
  const std::string& err() const { return _err; }  // its standard error so far
  bool exited() const { return _ended && _exitStatus >= 0; }
  int exitStatus() const {
    return _exitStatus;
  }                                       // once it has ended: its exit status, -1 when a signal ended it
  int signal() const { return _signal; }  // the signal that ended it, 0 when none did
  pid_t pid() const { return _pid; }

 private:
  void Read(int& fd, std::string& into);  // what `fd` holds now; closes it at its end
  bool Reap(bool block);

  pid_t _pid = -1;
  int _outFd = -1, _errFd = -1;  // read ends of its pipes, -1 once closed
  std::string _out, _err;
  bool _ended = false;
  int _exitStatus = -1;
  int _signal = 0;
};

// The game data folder this run plays on, recorded by the command line once it has found it.
void RecordRunDataDir(const std::filesystem::path& dir);

// This program's executable (/proc/self/exe); throws std::runtime_error when the system cannot say.
std::filesystem::path RunningProgram();

}  // namespace lasso
