// 64-bit FNV-1a, fed word by word: a cheap fingerprint of what a frame draws, to tell an unchanged
// mesh or screen area from a changed one.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

struct Fnv1a {
  uint64_t h = 1469598103934665603ull;
  void Add(uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  }
  void Add(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    Add(static_cast<uint64_t>(u));
  }
};

}  // namespace engine
