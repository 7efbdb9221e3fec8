// A multicast event: an ordered list of handlers, each an operation of a subscriber object.
// Raise calls a copy of the list taken when it begins, so (un)subscribing during a raise takes
// effect from the next raise, and skips handlers whose subscriber is destroyed or being destroyed.
// Two handlers are equal when both subscriber and operation are the same; the list may hold a
// handler more than once, and Unsubscribe removes its last entry. Handlers of subscribers that no
// longer exist are dropped at the next subscribe or raise, so a long game's lists do not grow.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... A>
class Event {
 public:
  template <class C>
  void Subscribe(C* subscriber, void (C::*method)(A...)) {
    static_assert(std::is_base_of_v<Object, C>, "subscribers are scene objects or components");
    DropDead();
    _handlers.push_back({Key::Of(subscriber, method), subscriber->Life(),
                         [subscriber, method](A... args) { (subscriber->*method)(args...); }});
  }

  template <class C>
  void Unsubscribe(C* subscriber, void (C::*method)(A...)) {
    Key key = Key::Of(subscriber, method);
    for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
      if (it->key == key) {
        _handlers.erase(std::next(it).base());
        return;
      }
    }
  }

  void Raise(A... args) const {
    DropDead();
    auto snapshot = _handlers;
    for (auto& h : snapshot) {
      auto life = h.life.lock();
      if (!life || life->destroying) continue;
      h.call(args...);
    }
  }

  int count() const { return static_cast<int>(_handlers.size()); }
  void Clear() { _handlers.clear(); }

 private:
  struct Key {
    const void* subscriber = nullptr;
    std::type_index methodType{typeid(void)};
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes{};

    template <class C, class M>
    static Key Of(C* subscriber, M method) {
      static_assert(sizeof(M) <= 2 * sizeof(void*));
      Key k;
      k.subscriber = subscriber;
      k.methodType = typeid(M);
      std::memcpy(k.methodBytes.data(), &method, sizeof(M));
      return k;
    }
    bool operator==(const Key&) const = default;
  };
  struct Handler {
    Key key;
    std::weak_ptr<const LifeToken> life;
    std::function<void(A...)> call;
  };
  void DropDead() const {
    std::erase_if(_handlers, [](const Handler& h) { return h.life.expired(); });
  }

  mutable std::vector<Handler> _handlers;  // pruning dead entries changes no handler that runs
};

}  // namespace engine
