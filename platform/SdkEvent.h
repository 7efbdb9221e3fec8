// An event an SDK raises from its own thread. Subscribing hands back a subscription that
// unsubscribes when it goes; once that has returned, the handler is not running and never runs
// again, so an owner may die right after its subscriptions. The event must outlive them. Raise calls the
// handlers subscribed when it begins, in subscription order, without holding the list's lock (handlers may
// subscribe, raise or call the SDK).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class SdkSubscription {
 public:
  SdkSubscription() = default;
  explicit SdkSubscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
  SdkSubscription(SdkSubscription&& o) noexcept : _cancel(std::exchange(o._cancel, {})) {}
  SdkSubscription& operator=(SdkSubscription&& o) noexcept {
    if (this != &o) {
      Cancel();
      _cancel = std::exchange(o._cancel, {});
    }
    return *this;
  }
  SdkSubscription(const SdkSubscription&) = delete;
  SdkSubscription& operator=(const SdkSubscription&) = delete;
  ~SdkSubscription() { Cancel(); }

  void Cancel() {
    if (auto c = std::exchange(_cancel, {})) c();
  }

 private:
  std::function<void()> _cancel;
};

template <class... A>
class SdkEvent {
 public:
  [[nodiscard]] SdkSubscription Subscribe(std::function<void(A...)> handler) {
    auto entry = std::make_shared<Entry>();
    entry->call = std::move(handler);
    {
      std::lock_guard lock(_mutex);
      _entries.push_back(entry);
    }
    std::weak_ptr<Entry> weak = entry;
    return SdkSubscription([this, weak] {
      auto e = weak.lock();
      if (!e) return;
      {
        std::lock_guard gate(e->gate);  // waits for a call in progress to end
        e->alive = false;
      }
      std::lock_guard lock(_mutex);
      std::erase(_entries, e);
    });
  }

  void Raise(A... args) const {
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
      std::lock_guard lock(_mutex);
      snapshot = _entries;
    }
    for (auto& e : snapshot) {
      std::lock_guard gate(e->gate);
      if (e->alive) e->call(args...);
    }
  }

  int count() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_entries.size());
  }

 private:
  struct Entry {
    std::recursive_mutex gate;  // held while the handler runs; a handler may cancel itself
    bool alive = true;
    std::function<void(A...)> call;
  };
  mutable std::mutex _mutex;
  std::vector<std::shared_ptr<Entry>> _entries;
};

}  // namespace engine
