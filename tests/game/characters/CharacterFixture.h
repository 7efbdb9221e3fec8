// A small hero skeleton written inline (one slot, two skins, six short animations, run events) and a
// world over a temporary data folder where tests build characters from scene data, with a probe
// whose bound action writes down which action fired and at what game time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "engine/time/GameClock.h"
#include "game/GameComponents.h"
#include "tests/engine/core/TempDataDir.h"

namespace lasso::test {

// idle, run, win, lose: 1 s; jumplx, jump: 0.5 s. run keys "step" at 0.25, "Step" at 0.5, "kick" at 0.75.
inline constexpr const char* kHeroSkeleton = R"({
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "plain",
               "attachments": { "plain": [ { "type": "circle", "radius": 0.5 } ],
                                "cap": [ { "type": "circle", "radius": 0.4 } ],
                                "bow": [ { "type": "circle", "radius": 0.3 } ] } } ],
  "skins": { "boy": { "body": { "attachment": "cap" } }, "girl": { "body": { "attachment": "bow" } } },
  "animations": {
    "idle": { "duration": 1 }, "win": { "duration": 1 }, "lose": { "duration": 1 },
    "jumplx": { "duration": 0.5 }, "jump": { "duration": 0.5 },
    "run": { "duration": 1, "events": [ { "name": "kick", "time": 0.75 }, { "name": "step", "time": 0.25 },
                                        { "name": "Step", "time": 0.5 } ] } } })";

inline std::shared_ptr<const engine::SkeletonData> HeroData() {
  return std::make_shared<const engine::SkeletonData>(
      engine::SkeletonData::FromJsonObject(nlohmann::json::parse(kHeroSkeleton)));
}

// The target of the actions the tests bind: Hit("run") writes "run@1.25" (game seconds).
class ActionProbe : public engine::Component {
 public:
  std::vector<std::string> calls;
  void Hit(std::string tag) {
    std::ostringstream out;
    out << tag << "@" << world().clock().time();
    calls.push_back(out.str());
  }
  static void Register(engine::ComponentRegistry& registry) {
    registry.Add<ActionProbe>("CharacterTestProbe").Action("Hit", &ActionProbe::Hit);
  }
};

// A bound action on the stage's probe, as scene data writes it.
inline nlohmann::json Hit(const std::string& tag) {
  return nlohmann::json::array({{{"target", "#probe"}, {"call", "Hit"}, {"arg", tag}}});
}

class CharacterFixture : public ::testing::Test {
 protected:
  CharacterFixture() {
    RegisterGameComponents();
    ActionProbe::Register(engine::ComponentRegistry::Global());
    dir.Write("skeletons/hero.json", kHeroSkeleton);
    NewWorld();
  }

  // A fresh world at game time 0 (one World at a time: the old one goes first).
  void NewWorld() {
    stage = nullptr;
    probe = nullptr;
    world.reset();
    engine::WorldOptions options;
    options.dataDir = dir.path();
    options.clock = std::make_unique<engine::ManualClock>(0.125);  // exact in binary
    world = std::make_unique<engine::World>(std::move(options));
  }

  // Builds a stage in a fresh world: the probe, then `objects` (scene-data objects), all children
  // of one root. A vector, since a json parameter reads Stage({object}) as the object itself under clang.
  engine::GameObject* Stage(std::vector<nlohmann::json> objects) {
    nlohmann::json children = nlohmann::json::array(
        {{{"id", "probe"}, {"name", "Probe"}, {"components", {{{"type", "CharacterTestProbe"}}}}}});
    for (auto& o : objects) children.push_back(o);
    nlohmann::json root = {{"name", "Stage"}, {"children", children}};
    NewWorld();
    auto t = engine::Template::FromJson(root, "templates/stage.json", &world->assets());
    _templates.push_back(t);
    stage = world->Instantiate(*t);
    probe = stage->GetComponentInChildren<ActionProbe>();
    return stage;
  }

  // An object `id` carrying a skeleton of `skeletonType` ("SkeletonGraphic" / "SkeletonAnimation")
  // playing idle, and `controller` (its type and fields) pointing at it.
  static nlohmann::json Figure(const std::string& id, const std::string& skeletonType, nlohmann::json controller,
                               const std::string& skeletonField) {
    controller[skeletonField] = "#" + id;
    return {{"id", id},
            {"name", id},
            {"components",
             {{{"type", skeletonType}, {"skeletonData", "skeletons/hero.json"}, {"animationName", "idle"}},
              controller}}};
  }

  // UI and world characters with every state named, each at its own speed, and every end action
  // bound to the probe; `extra` overrides fields.
  static nlohmann::json UIController(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json c = {{"type", "BaseGraphicSpine"}, {"idleAnim", "idle"}, {"animSpeedIdle", 0.5},
                        {"runAnim", "run"},           {"animSpeedRun", 1.5}, {"winAnim", "win"},
                        {"animSpeedWin", 2},          {"loseAnim", "lose"},  {"animSpeedLose", 2.5},
                        {"jumpAnim", "jump"},         {"animSpeedJump", 3},  {"onRunEnd", Hit("run")},
                        {"onWinEnd", Hit("win")},     {"onLoseEnd", Hit("lose")}, {"onJumpEnd", Hit("jump")}};
    c.update(extra);
    return c;
  }
  static nlohmann::json WorldController(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json c = {{"type", "BaseAnimSpine"}, {"idleAnim", "idle"},   {"animSpeedIdle", 0.5},
                        {"runAnim", "run"},        {"animSpeedRun", 1.5},  {"jumpLxAnim", "jumplx"},
                        {"animSpeedJumpLx", 4},    {"winAnim", "win"},     {"animSpeedWin", 2},
                        {"loseAnim", "lose"},      {"animSpeedLose", 2.5}, {"jumpAnim", "jump"},
                        {"animSpeedJump", 3},      {"onJumpEnd", Hit("jump")}};
    c.update(extra);
    return c;
  }

  template <class T>
  T* Find(const std::string& name) {
    engine::GameObject* o = stage->FindChild(name);
    return o ? o->GetComponent<T>() : nullptr;
  }

  engine::test::TempDataDir dir;
  engine::MemoryStore store;
  engine::ScopedPrefs prefs{store};
  engine::LogCapture log;
  std::unique_ptr<engine::World> world;
  engine::GameObject* stage = nullptr;
  ActionProbe* probe = nullptr;

 private:
  std::vector<std::shared_ptr<const engine::Template>> _templates;
};

}  // namespace lasso::test
