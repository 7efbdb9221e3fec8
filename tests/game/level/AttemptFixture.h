// The real GamePlay scene with an attempt under way, for tests of the win rules and the countdowns:
// levels built by hand, contacts made by real physics bodies carrying a tag, the ends of attempts
// and their game times recorded, and the clock run to a game time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Prefs.h"
#include "game/core/GameController.h"
#include "game/core/GameSceneFixture.h"
#include "game/core/LevelData.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/level/ObjManager.h"
#include "game/level/testObj.h"
#include "game/rope/DragRope.h"

namespace lasso::test {

// Hears every end of an attempt the bus lets through, with its game time.
class EndRecorder : public engine::Component {
 public:
  struct End {
    bool isWin;
    double time;  // game seconds
  };
  std::vector<End> ends;
  void OnEnd(bool isWin, float) { ends.push_back({isWin, world().clock().timeAsDouble()}); }
};

// Sits on a toucher and notes the game time of its first contact.
class ContactClock : public engine::Component {
 public:
  double time = -1;

 protected:
  void OnCollisionEnter2D(const engine::Collision2D&) override {
    if (time < 0) time = world().clock().timeAsDouble();
  }
};

// The level these tests play, whatever the authored catalogue holds: two gems held in place by
// drag at (−0.6, 1.2) and (0.6, 1.2), and one trash at (0, 3).
inline constexpr const char* kTwoGems = R"({
  "name": "TwoGems", "components": [{"type": "ObjManager", "trashContainer": "#trash"}],
  "children": [
    {"name": "Gem", "tag": "Target", "layer": "Target", "position": [-0.6, 1.2], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": 50, "angularDrag": 50},
      {"type": "CircleCollider2D", "radius": 0.22}, {"type": "testObj"},
      {"type": "ShapeRenderer", "shapes": [{"type": "circle", "radius": 0.22, "color": "#3fd6e8"}]}]},
    {"name": "Gem", "tag": "Target", "layer": "Target", "position": [0.6, 1.2], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": 50, "angularDrag": 50},
      {"type": "CircleCollider2D", "radius": 0.22}, {"type": "testObj"},
      {"type": "ShapeRenderer", "shapes": [{"type": "circle", "radius": 0.22, "color": "#3fd6e8"}]}]},
    {"id": "trash", "name": "TrashContainer", "children": [
      {"name": "Trash", "tag": "Trash", "layer": "Trash", "position": [0, 3], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "drag": 20, "angularDrag": 20},
        {"type": "BoxCollider2D", "size": [0.45, 0.55]}]}]}]})";

class AttemptFixture : public GameSceneFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  // Loads the scene afresh (a case of a table may come after another) and lets its components
  // start; the attempt is not started yet.
  void LoadScene() {
    world.reset();  // one World at a time: the scene's single instances must not see the old one
    StartScene();
    ends = world->CreateGameObject("EndRecorder")->AddComponent<EndRecorder>();
    MsgBus::_->OnGameEnd.Subscribe(ends, &EndRecorder::OnEnd);
  }

  // The play button (the draw countdown starts from the catalogue level's limit), then that level
  // swapped for `level`.
  void StartAttempt(const std::string& level = kTwoGems) {
    LoadScene();
    GameController::_->StartGame();
    PlaceLevel(level);
  }

  // The placed level replaced by a template built from `json` (an ObjManager root and its objects),
  // where a setup places it; its components have started when this returns. The loader's own handle
  // on the old manager is left empty, so its final win state finds the new one by looking again.
  engine::GameObject* PlaceLevel(const std::string& json) {
    LevelLoader::_->CleanLevelLoader();
    auto level = engine::Template::FromJson(nlohmann::json::parse(json), "hand-built level", &world->assets());
    engine::GameObject* placed = world->Instantiate(*level, LevelLoader::_->gameObject());
    LevelLoader::_->levelObj = placed;
    world->Frame();
    log.Clear();
    return placed;
  }

  // The rope goes live. The drawn line's `points` set how long the countdown to lose waits
  // (200 or more: 5 s, out of the way of the object manager's rules).
  void DrawUp(int points = 200) {
    DragRope::_->currentLineRenderer->SetPositionCount(points);
    MsgBus::_->DrawUp();
  }

  // A kinematic body tagged `tag` put on the target for the frames that take one physics step, then
  // removed; returns the game time of the contact (−1 when there was none).
  double Touch(const testObj& target, const std::string& tag) {
    engine::GameObject* toucher = world->CreateGameObject("Toucher");
    toucher->tag = tag;
    toucher->transform.SetPosition(target.transform().position());
    toucher->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    toucher->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
    auto* clock = toucher->AddComponent<ContactClock>();
    for (int frame = 0; frame < 3 && clock->time < 0; ++frame) world->Frame();
    const double time = clock->time;
    world->Destroy(toucher);
    return time;
  }

  // Frames up to the last one at or before game time `time` (seconds; the scene's clock steps 1/60 s).
  void RunUntil(double time) {
    while (Now() + kFrame <= time + 1e-9) world->Frame();
  }
  double Now() const { return world->clock().timeAsDouble(); }

  ObjManager& manager() { return *ObjManager::_; }
  testObj& Target(size_t index) { return *manager().objs.at(index); }

  EndRecorder* ends = nullptr;
  engine::LogCapture log;
};

}  // namespace lasso::test
