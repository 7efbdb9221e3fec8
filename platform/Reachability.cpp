#include "platform/Reachability.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <atomic>

namespace engine {
namespace {

// -1 unforced, 0 forced off, 1 forced on; atomic because worker threads (the analytics start-up)
// ask too.
std::atomic<int> g_forced{-1};
std::atomic<uint64_t> g_changes{0};

}  // namespace

#if defined(__EMSCRIPTEN__)
// The browser's own answer; the page has no view of the network interfaces.
EM_JS(int, NavigatorOnLine, (), { return (typeof navigator === "undefined" || navigator.onLine) ? 1 : 0; });

bool Reachability::DeviceReachable() { return NavigatorOnLine() != 0; }
#else
bool Reachability::DeviceReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
      continue;
    int family = a->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}
#endif

bool Reachability::IsReachable() {
  int forced = g_forced.load();
  return forced >= 0 ? forced == 1 : DeviceReachable();
}

void Reachability::Force(std::optional<bool> reachable) { g_forced = reachable ? (*reachable ? 1 : 0) : -1; }

std::optional<bool> Reachability::Forced() {
  int forced = g_forced.load();
  if (forced < 0) return std::nullopt;
  return forced == 1;
}

void Reachability::NoteDeviceChange() { ++g_changes; }

uint64_t Reachability::DeviceChanges() { return g_changes.load(); }

}  // namespace engine

#if defined(__EMSCRIPTEN__)
// The page's online and offline listeners (tools/web/shell.html) call this.
extern "C" EMSCRIPTEN_KEEPALIVE void lasso_network_changed() { engine::Reachability::NoteDeviceChange(); }
#endif
