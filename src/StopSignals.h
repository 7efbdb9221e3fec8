// Ctrl-C (SIGINT) and SIGTERM turned into a request to stop, for a run that has something to clean
// up first (a headless run's throw-away progress folder). The run asks `requested()` between frames,
// unwinds as at its normal end, and then `Reraise()` ends the process by the same signal, so the
// shell or supervisor that sent it sees the run ended by it. One instance at a time.
#pragma once

namespace lasso {

class StopSignals {
 public:
  StopSignals();   // installs the handlers
  ~StopSignals();  // puts the previous handlers back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool requested() const { return signal() != 0; }
  int signal() const;  // the signal that arrived first, 0 while none has

  // When a signal arrived: flushes the standard streams and raises it again with its default action,
  // which ends the process. Returns when none arrived.
  void Reraise();
};

}  // namespace lasso
