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
  // The first scene. The tools start on the game scene; the player's launch on the loading screen.
  std::string startScene = "GamePlay";
  // The player's launch: the start-up services (ApplicationStart) before the first scene.
  bool appStart = false;
  bool keepLog = false;  // with appStart: leave the engine log on (--log)
  int fps = 60;  // frames per game second of the manual clock (headless and offscreen runs), 1 or more
  // --watch: files of the game data changed on disk are read again while the game runs (HotReload);
  // each reload's line goes to `watchReport` too.
  bool watch = false;
  std::function<void(const std::string&)> watchReport = nullptr;
};

// The scene loaded but a component failed to set itself up (a store it cannot write, say): the
// game must not go on half made.
struct StartupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The store refused a write once the game had started (a full disk, the data folder gone): the
// player's progress can no longer be kept, so the game stops instead of playing on unsaved. what()
// is the message for the player: "Your progress cannot be saved: " and the store's reason.
struct ProgressLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class GameSession {
 public:
  // Loads the start scene ("GamePlay" unless told otherwise) and runs its first frame, so every
  // component has started. Throws DataError on bad data, std::runtime_error when the display cannot
  // be had and StartupError when a component's Awake or Start failed.
  explicit GameSession(const SessionOptions& options);

  engine::World& world() { return *_world; }
  // One frame. A scene that comes in during it (the loading screen's load of the game scene) is
  // held to the start's rules: DataError when its data could not be read, StartupError when one of
  // its components failed to set itself up. ProgressLost when the store refused a write during it.
  void Frame();
  // Presses the home screen's start button, as the player's first tap does; false if there is none.
  bool PressStart() { return PressButton("StartButton"); }
  // Clicks the first button object of that name (depth first); false if there is none or it did nothing.
  bool PressButton(const std::string& objectName);
  // Scripts a stroke in world coordinates: one point per frame, then the finger lifts.
  void ScriptStroke(const std::vector<engine::Vec2>& worldPoints);

 private:
  std::unique_ptr<engine::World> _world;
  std::string _scene;  // the scene of the last frame, to see a new one come in
};

// A generous box around the screen (world units from the origin, on each axis); the screen itself
// spans x −2.8…2.8, y −4…6.
constexpr float kStrokeBound = 20;
// "x,y;x,y;…" → points, each finite and within kStrokeBound; throws std::invalid_argument naming the bad part.
std::vector<engine::Vec2> ParseStroke(const std::string& text);

}  // namespace lasso
