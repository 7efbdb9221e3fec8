// Whether the device has a network: a non-loopback interface that is up and has an address. It
// says nothing of whether a server answers. A forced answer (--offline, journeys, tests) overrides
// the device's.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

class Reachability {
 public:
  // The forced answer when one is set, otherwise the device's (a getifaddrs query: no I/O beyond
  // the kernel, cheap enough for once a second on the frame loop).
  static bool IsReachable();
  static bool DeviceReachable();
  // nullopt: ask the device again.
  static void Force(std::optional<bool> reachable);
  static std::optional<bool> Forced();

  // Where the device says when its network comes or goes (the browser's online and offline
  // events), the platform notes it here; whoever polls the answer can then ask again at once
  // instead of at its next check. A count of the changes noted since start; it only grows.
  static void NoteDeviceChange();
  static uint64_t DeviceChanges();
};

// Forces an answer for a scope (tests), restoring the previous one after.
class ScopedReachability {
 public:
  explicit ScopedReachability(std::optional<bool> reachable) : _previous(Reachability::Forced()) {
    Reachability::Force(reachable);
  }
  ~ScopedReachability() { Reachability::Force(_previous); }
  ScopedReachability(const ScopedReachability&) = delete;
  ScopedReachability& operator=(const ScopedReachability&) = delete;

 private:
  std::optional<bool> _previous;
};

}  // namespace engine
