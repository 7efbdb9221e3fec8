// A small test skeleton shared by the animation tests: a root, an arm turned 90° with a hand at its
// tip, two slots with two looks each, two skins and animations for sampling, looping and events.
#pragma once

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"

namespace engine::test {

// wave (1 s): arm rotate 0 → 90 → 0, translate 0 → (2, -4), scale keyed from 0.5 s (1, 1) → (2, 3);
// body colour white → black; hand shows "fist" from 0.5 s; "step" events at 0.25 and 0.75 s.
// jump (0.5 s, meant to play once): "land" at 0.5 s.  tick (1 s): "start" at 0, "end" at 1 s.
inline constexpr const char* kTestSkeleton = R"({
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "position": [1, 0], "rotation": 90 },
    { "name": "hand", "parent": "arm", "position": [2, 0] } ],
  "slots": [
    { "name": "body", "bone": "root", "order": 1, "attachment": "plain",
      "attachments": { "plain": [ { "type": "circle", "radius": 0.5 } ],
                       "hat": [ { "type": "circle", "radius": 0.3 }, { "type": "circle", "radius": 0.1 } ] } },
    { "name": "hand", "bone": "hand", "order": 0, "attachment": "open", "color": "#00ff00",
      "attachments": { "open": [ { "type": "circle", "radius": 0.2 } ], "fist": [ { "type": "circle" } ] } } ],
  "skins": {
    "boy": { "body": { "attachment": "hat", "color": "#ff0000" } },
    "girl": { "hand": { "attachment": "fist" } } },
  "animations": {
    "wave": {
      "bones": { "arm": {
        "rotate": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 90 }, { "time": 1, "value": 0 } ],
        "translate": [ { "time": 0, "value": [0, 0] }, { "time": 1, "value": [2, -4] } ],
        "scale": [ { "time": 0.5, "value": [1, 1] }, { "time": 1, "value": [2, 3] } ] } },
      "slots": {
        "body": { "color": [ { "time": 0, "value": "#ffffff" }, { "time": 1, "value": "#000000" } ] },
        "hand": { "attachment": [ { "time": 0.5, "value": "fist" } ] } },
      "events": [ { "name": "step", "time": 0.75 }, { "name": "step", "time": 0.25 } ] },
    "jump": { "duration": 0.5, "events": [ { "name": "land", "time": 0.5 } ] },
    "tick": { "events": [ { "name": "start", "time": 0 }, { "name": "end", "time": 1 } ] } } })";

inline std::shared_ptr<const SkeletonData> TestSkeletonData() {
  return std::make_shared<const SkeletonData>(SkeletonData::FromJsonObject(nlohmann::json::parse(kTestSkeleton)));
}

// A posed skeleton and its state, with every notice written down as "name@time" or "complete".
class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture() {
    state.onEvent = [this](TrackEntry& e, const AnimationEvent& ev) {
      log.push_back(ev.name + "@" + Format(ev.time) + (e.trackIndex() ? " t" + std::to_string(e.trackIndex()) : ""));
    };
    state.onComplete = [this](TrackEntry&) { log.push_back("complete"); };
  }
  static std::string Format(float t) {
    std::ostringstream out;
    out << t;
    return out.str();
  }
  void Step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) state.Update(dt);
    state.Apply(skeleton);
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

  std::shared_ptr<const SkeletonData> data = TestSkeletonData();
  Skeleton skeleton{data};
  AnimationState state{data};
  std::vector<std::string> log;
};

}  // namespace engine::test
