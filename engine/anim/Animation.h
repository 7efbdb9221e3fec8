// A keyed skeletal animation: per-bone rotation/translation/scale timelines and per-slot colour and
// attachment timelines, sampled with linear interpolation, plus named user events at given times.
// Bone keys are offsets from the setup pose (degrees added, positions added, scales multiplied).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Color.h"

namespace engine {

// Keys sorted by time (seconds, strictly increasing). Before the first key the first value holds,
// after the last key the last value.
template <class V>
struct Timeline {
  struct Key {
    float time = 0;
    V value{};
  };
  std::vector<Key> keys;

  bool empty() const { return keys.empty(); }
  // Linear between the two keys around `time`.
  V Sample(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (keys[i].time < time) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float t = (time - a.time) / (b.time - a.time);
    return Lerp(a.value, b.value, t);
  }

 private:
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
};

struct BoneTimelines {
  int bone = -1;                // index into SkeletonData::bones
  Timeline<float> rotate;       // degrees added to the setup rotation
  Timeline<Vec2> translate;     // world units added to the setup position
  Timeline<Vec2> scale;         // factors applied to the setup scale
};

// Attachment keys switch, never blend: the name of the key at or before the time (none: hidden).
struct AttachmentKey {
  float time = 0;
  std::optional<std::string> name;
};

struct SlotTimelines {
  int slot = -1;  // index into SkeletonData::slots
  Timeline<Color> color;
  std::vector<AttachmentKey> attachment;
};

struct AnimationEvent {
  std::string name;
  float time = 0;  // seconds from the animation's start
};

struct Animation {
  std::string name;
  float duration = 0;  // seconds; the last key or event unless the data sets it longer
  std::vector<BoneTimelines> bones;
  std::vector<SlotTimelines> slots;
  std::vector<AnimationEvent> events;  // sorted by time
};

}  // namespace engine
