// Component types that the scene-data tests register, with a field of every kind data can set and
// operations data can bind, plus what their Awake saw, so a test can tell when the wiring happened.
#pragma once

#include <string>
#include <vector>

#include "engine/core/BoundAction.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace engine::test {

// What bound actions and Awake calls hit; reset by RegisterSceneDataTypes.
struct SceneDataCalls {
  int pings = 0;
  int added = 0;
  std::vector<std::string> said;
};
inline SceneDataCalls& Calls() {
  static SceneDataCalls calls;
  return calls;
}

class Gem : public Component {
 public:
  int points = 0;
  void Ping() { ++Calls().pings; }
  void Add(int amount) { Calls().added += amount; }
  void Say(const std::string& text) { Calls().said.push_back(gameObject()->name + ": " + text); }
};

class BigGem : public Gem {};

class Settings : public Component {
 public:
  int count = 0;
  float speed = 0;  // world units per second
  bool flag = false;
  std::string title;
  Vec2 offset;  // world units
  Ref<GameObject> target;
  Ref<Gem> gem;
  std::vector<int> levels;
  std::vector<Ref<GameObject>> path;
  BoundAction onDone;

  // Filled by Awake from the references, to show they were wired before it ran.
  std::string targetSeenInAwake = "(not awake)";
  int gemPointsSeenInAwake = -1;

 protected:
  void Awake() override {
    targetSeenInAwake = target ? target->name : "(empty)";
    gemPointsSeenInAwake = gem ? gem->points : -1;
  }
};

// Registers the types under names no game type uses; registering again replaces the entries.
inline void RegisterSceneDataTypes() {
  Calls() = {};
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Add<Gem>("CoreTestGem")
      .Field("points", &Gem::points)
      .Action("Ping", &Gem::Ping)
      .Action("Add", &Gem::Add)
      .Action("Say", &Gem::Say);
  registry.Add<BigGem>("CoreTestBigGem").Field("points", &BigGem::points).Action("Ping", &BigGem::Ping);
  registry.Add<Settings>("CoreTestSettings")
      .Field("count", &Settings::count)
      .Field("speed", &Settings::speed)
      .Field("flag", &Settings::flag)
      .Field("title", &Settings::title)
      .Field("offset", &Settings::offset)
      .Field("target", &Settings::target)
      .Field("gem", &Settings::gem)
      .Field("levels", &Settings::levels)
      .Field("path", &Settings::path)
      .Field("onDone", &Settings::onDone);
  Button::Register(registry);
}

}  // namespace engine::test
