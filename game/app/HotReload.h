// Hot reload for a designer's running game (lasso --watch): once a frame, before input, it asks a
// watcher of the data folder what changed on disk and has the data folder's cache read those files
// again (Assets::Reload).
//   - A level template or the level catalogue: the next attempt places what is on disk now.
//   - The running scene, or a file it was made with (a sprite sheet, a skeleton, the catalogue and
//     its worlds' sprites): the scene is loaded again at the end of the frame (the progress is
//     stored: the player is back on the home screen).
//   - A file that does not read: the old one stays; its error goes to the log and to `report`, and a
//     short line at the bottom of the screen shows it until a later reload succeeds.
// A WorldSystem of the game's World; idle until Watch is called.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/util/FileWatcher.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
struct LevelData;

class HotReload : public engine::WorldSystem {
 public:
  explicit HotReload(engine::World& world);
  ~HotReload() override;

  static HotReload& Of(engine::World& world) { return world.System<HotReload>(); }

  // Starts watching the World's data folder; std::runtime_error when it cannot be watched.
  void Watch();
  bool watching() const { return _watcher != nullptr; }
  // Where each reload's one line goes besides the log (the program prints it).
  std::function<void(const std::string& line)> report;

  int reloads() const { return _reloads; }              // polls that found files changed on disk
  const std::string& notice() const { return _shown; }  // the line on screen, "" when none
  bool noticeIsError() const { return _shownError; }

  void SampleInput() override;

  // A line longer than this is cut short on screen (the log has it whole).
  static constexpr size_t kNoticeChars = 72;
  static constexpr int kSuccessFrames = 180;  // a "reloaded" line stays this many frames

 private:
  void Reload(const std::vector<std::string>& changed);
  // Reads every level of the catalogue the loader holds once, so a level that later fails to read
  // has an old one to keep; true when one did not read.
  bool PreloadLevels();
  void SayBroken();  // the files that do not read: the log, and the first on the screen
  void Show(const std::string& line, bool error);
  void Say(const std::string& line, bool error);  // the log, `report` and the screen

  engine::World& _world;
  std::unique_ptr<engine::FileWatcher> _watcher;
  const LevelData* _preloaded = nullptr;
  engine::Ref<engine::GameObject> _noticeRoot;
  engine::Ref<engine::Text> _noticeText;
  std::string _shown;
  bool _shownError = false;
  int _shownFor = 0;  // frames
  int _reloads = 0;
  std::map<std::string, std::string> _broken;  // data-relative path → why it does not read
};
