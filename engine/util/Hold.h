// Something that stays on while anyone holds it: game time stopped (the window in the background, a
// full-screen ad, a modal panel), the keys taken by an overlay. Each holder keeps a Hold, which lets
// go when released or destroyed, in any order. A Hold may outlive its set: it then holds nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HoldSet;

class Hold {
 public:
  Hold() = default;  // holds nothing
  Hold(Hold&& other) noexcept;
  Hold& operator=(Hold&& other) noexcept;
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  ~Hold() { Release(); }

  // Lets go; releasing twice, or a Hold that holds nothing, is harmless.
  void Release();
  bool held() const;

 private:
  friend class HoldSet;
  struct Holders {
    std::map<uint64_t, std::string> reasons;  // by id, so the oldest first
    uint64_t next = 1;
  };
  Hold(std::weak_ptr<Holders> set, uint64_t id) : _set(std::move(set)), _id(id) {}

  std::weak_ptr<Holders> _set;
  uint64_t _id = 0;
};

class HoldSet {
 public:
  HoldSet() = default;
  HoldSet(const HoldSet&) = delete;
  HoldSet& operator=(const HoldSet&) = delete;

  // A new hold, named for logs and tests ("in background", "full-screen ad").
  Hold Take(std::string reason);
  bool any() const { return !_holders->reasons.empty(); }
  // The reasons of the holds now on, oldest first.
  std::vector<std::string> reasons() const;
  // `hold` is on and no hold was taken after it: the one that gets what is held (the keys).
  bool IsNewest(const Hold& hold) const;

 private:
  std::shared_ptr<Hold::Holders> _holders = std::make_shared<Hold::Holders>();
};

}  // namespace engine
