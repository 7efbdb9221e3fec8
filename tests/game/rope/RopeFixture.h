// The real GamePlay scene on a 540 × 960 headless screen with an attempt already started, and the
// pointer driven in world units through the main camera, for tests of drawing and of the rope.
// The placed level is cleared away, so whatever the catalogue holds, the only obstacles are the ones
// a test adds (and no level rule decides the attempt behind a test's back).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Prefs.h"
#include "game/core/GameController.h"
#include "game/core/LevelLoader.h"
#include "game/core/GameSceneFixture.h"
#include "game/rope/DragRope.h"

namespace lasso::test {

// Screen ↔ world round trips through the camera are off by a few float steps.
constexpr float kTol = 1e-4f;

inline ::testing::AssertionResult Near(engine::Vec2 actual, engine::Vec2 expected, float tol = kTol) {
  if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within " << tol
                                       << " of (" << expected.x << ", " << expected.y << ")";
}

class RopeFixture : public GameSceneFixture {
 protected:
  static constexpr engine::Vec2 kAnchor{0, -3.4f};  // the scene's `start`

  void SetUp() override {
    GameSceneFixture::SetUp();
    Boot();
  }

  // A fresh scene with the attempt started (as the play button does); drawing is on.
  void Boot() {
    world.reset();
    world = std::make_unique<engine::World>(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
    engine::RenderSystem::Of(*world).SetBackend(
        std::make_unique<engine::NullBackend>(engine::Vec2{540, 960}));
    engine::Prefs::SetInt("Level", 1);
    world->LoadScene("GamePlay");
    world->Frame();
    GameController::_->StartGame();
    LevelLoader::_->CleanLevelLoader();
    log.Clear();
  }

  DragRope& rope() { return *DragRope::_; }
  engine::ScriptedInput& input() { return engine::InputSystem::Of(*world).Scripted(); }
  engine::Vec2 ToScreen(engine::Vec2 worldPoint) {
    return engine::Camera::main()->WorldToScreenPoint(worldPoint);
  }

  // The pointer held at a world point for one frame.
  void HoldAt(engine::Vec2 worldPoint) {
    input().Hold(ToScreen(worldPoint));
    world->Frame();
  }
  // The pointer up for one frame, where it last was.
  void Release() {
    input().Release();
    world->Frame();
  }
  // Press and hold at each waypoint for two frames (the second takes the finger itself when a fast
  // move stopped short of it), then lift and run the frame that builds the rope.
  void Stroke(const std::vector<engine::Vec2>& waypoints) {
    for (engine::Vec2 p : waypoints) {
      HoldAt(p);
      HoldAt(p);
    }
    Release();
    world->Frame();
  }
  // A loop of the default rope that leaves the anchor to the right along its own height (the first
  // node at (0.25, 0) from the anchor) and ends 1.0 left of it, so four closing nodes run home.
  void DrawLoop() { Stroke({{1.1f, -3.4f}, {1.1f, -2.4f}, {-1.0f, -2.4f}, {-1.0f, -3.4f}}); }

  // A static box on layer "Obj" covering `area` (world units, lower-left corner and size).
  engine::GameObject* PlaceBox(engine::Rect area) {
    engine::GameObject* box = world->CreateGameObject("TestBox");
    box->layer = engine::Layers::NameToLayer("Obj");
    box->tag = "Obj";
    box->transform.SetPosition(area.center());
    box->AddComponent<engine::BoxCollider2D>()->SetSize(area.size());
    return box;
  }

  engine::Vec2 NodePosition(size_t chainIndex) {
    return rope().listTransform.at(chainIndex)->transform.position();
  }

  engine::LogCapture log;
};

}  // namespace lasso::test
