// libFuzzer target: arbitrary bytes as a level template, placed in the real GamePlay scene (an
// in-memory store, no display) where the start button puts the catalogue's level, and played for
// 90 frames with a stroke drawn around the middle. A level that loads must play without a crash;
// one that does not load must say so with a DataError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "game/GameComponents.h"
#include "game/core/LevelLoader.h"
#include "src/GameSession.h"

namespace {
// A loop from the anchor around the middle of the screen and back (world units, one point a frame).
const std::vector<engine::Vec2> kStroke = {{0, -3},       {-1.1f, -1}, {-1.2f, 0.6f},
                                           {-0.8f, 1.8f}, {0, 2.1f},   {0.8f, 1.8f},
                                           {1.2f, 0.6f},  {1.1f, -1},  {0.3f, -3}};
constexpr int kFrames = 90;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterGameComponents(), true);
  (void)registered;
  nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return -1;
  // Checked before a scene is built, so most inputs cost only the load; the template keeps what
  // it loaded, so it does not need this Assets afterwards.
  std::shared_ptr<const engine::Template> level;
  {
    engine::Assets assets(LASSO_DEFAULT_DATA);
    try {
      level = engine::Template::FromJson(j, "fuzz level", &assets);
    } catch (const engine::DataError&) {
      return 0;
    }
  }
  // One session for the whole run: making a World reads every data file again, which would cost
  // more than the play. Each input gets the scene loaded afresh, an empty store and the seed of a
  // new session, so a finding still replays from its input alone.
  static engine::MemoryStore store;
  static engine::ScopedPrefs prefs(store);
  static lasso::GameSession session({LASSO_DEFAULT_DATA, 0, lasso::Display::None});
  engine::World& world = session.world();
  store.DeleteAll();
  world.random().Seed(0);
  world.LoadScene("GamePlay");
  world.Frame();
  if (!session.PressStart() || !LevelLoader::_) std::abort();  // the scene itself is broken
  LevelLoader::_->CleanLevelLoader();
  LevelLoader::_->levelObj = world.Instantiate(*level, LevelLoader::_->gameObject());
  session.ScriptStroke(kStroke);
  world.Frames(kFrames);
  return 0;
}
