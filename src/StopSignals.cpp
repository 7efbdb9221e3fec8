#include "src/StopSignals.h"

#include <signal.h>

#include <cassert>
#include <csignal>
#include <cstdio>

namespace lasso {
namespace {

volatile std::sig_atomic_t gArrived = 0;  // written by the handler only, read between frames
constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction gPrevious[2];
bool gInstalled = false;

extern "C" void OnStopSignal(int number) {
  if (gArrived == 0) gArrived = number;  // a second Ctrl-C while cleaning up changes nothing
}

}  // namespace

StopSignals::StopSignals() {
  assert(!gInstalled && "one StopSignals at a time");
  gArrived = 0;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a read or write under way goes on rather than fail with EINTR
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
  gInstalled = true;
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gInstalled = false;
}

int StopSignals::signal() const { return gArrived; }

void StopSignals::Reraise() {
  const int number = gArrived;
  if (number == 0) return;
  std::fflush(nullptr);
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  std::raise(number);
}

}  // namespace lasso
