// The seeded random source of a World (one seed gives one run, for tests, bots and replays).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 0) : _engine(seed) {}
  void Seed(uint32_t seed) { _engine.seed(seed); }
  // [min, max) for integers; max itself when min >= max.
  int Range(int min, int max) {
    if (min >= max) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(_engine);
  }
  // [min, max] for reals.
  float Range(float min, float max) {
    if (min >= max) return min;
    return std::uniform_real_distribution<float>(min, max)(_engine);
  }
  float value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937 _engine;
};

}  // namespace engine
