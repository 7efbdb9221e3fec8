// Runs the lasso program as a shell would, for tests of the command line.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace lasso::test {

struct Outcome {
  int status;       // exit status, -1 when it did not exit normally
  std::string out;  // what it printed, as the redirection in `args` leaves it
};

// `env` goes before the program ("NAME=value"), `args` after it, shell words and redirections included.
inline Outcome Lasso(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + std::string(LASSO_BINARY) + " " + args;
  Outcome r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace lasso::test
