// One running game scene as the program's commands use it: a World over the GamePlay scene with
// a chosen display (none, a picture, a window) and input (scripted or the real pointer).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace lasso {

enum class Display { None, Picture, Window };

struct SessionOptions {
  std::filesystem::path gameData;
  uint32_t seed = 0;
  Display display = Display::None;
  int width = 540, height = 960;  // screen pixels
  bool realTime = false;           // frames paced by the wall clock instead of 1/60 s steps
};

// The scene loaded but a component failed to set itself up (a store it cannot write, say): the
// game must not go on half made.
struct StartupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class GameSession {
 public:
  // Loads "GamePlay" and runs its first frame, so every component has started. Throws DataError
  // on bad data, std::runtime_error when the display cannot be had and StartupError when a
  // component's Awake or Start failed.
  explicit GameSession(const SessionOptions& options);

  // Runs in every session made from now on, once its scene is loaded and before its first frame:
  // the persistent services of a real run (empty: none, as for the tools).
  static void SetAfterSceneLoad(std::function<void(engine::World&)> hook);

  engine::World& world() { return *_world; }
  // Presses the home screen's start button, as the player's first tap does; false if there is none.
  bool PressStart() { return PressButton("StartButton"); }
  // Clicks the first button object of that name (depth first); false if there is none or it did nothing.
  bool PressButton(const std::string& objectName);
  // Scripts a stroke in world coordinates: one point per frame, then the finger lifts.
  void ScriptStroke(const std::vector<engine::Vec2>& worldPoints);

 private:
  std::unique_ptr<engine::World> _world;
};

// A generous box around the screen (world units from the origin, on each axis); the screen itself
// spans x −2.8…2.8, y −4…6.
constexpr float kStrokeBound = 20;
// "x,y;x,y;…" → points, each finite and within kStrokeBound; throws std::invalid_argument naming the bad part.
std::vector<engine::Vec2> ParseStroke(const std::string& text);

}  // namespace lasso
