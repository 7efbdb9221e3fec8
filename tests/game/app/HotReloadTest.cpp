// A designer's running game (lasso --watch) on a copy of the game's data: a level changed on disk
// is what the next attempt places; a file that no longer reads keeps the old one and says why in a
// line on the screen; a changed scene, or a sprite sheet or catalogue it draws from, brings the
// scene in again. Each test waits on the reload itself, a bounded number of frames, never on the
// clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/app/HotReload.h"
#include "game/core/GameController.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/level/WorldBackdrop.h"
#include "src/GameSession.h"

namespace {

namespace fs = std::filesystem;

class HotReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    char pattern[] = "/tmp/lasso-reload-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    data = pattern;
    fs::copy(LASSO_TEST_DATA, data, fs::copy_options::recursive);
    lasso::SessionOptions options{data, 0, lasso::Display::None, 540, 960, false};
    options.watch = true;
    session = std::make_unique<lasso::GameSession>(options);
    ASSERT_TRUE(session->PressStart());
    session->Frame();
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(data);
  }

  HotReload& reload() { return HotReload::Of(session->world()); }
  engine::World* World() { return &session->world(); }

  // Rewrites a data file with its first `from` replaced by `to` (or with `to` alone when `from` is
  // empty), then plays frames until the game has read it again: true once it has, false after 30.
  bool Change(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = to;
    if (!from.empty()) {
      std::ifstream in(data / file);
      text.assign(std::istreambuf_iterator<char>(in), {});
      const size_t at = text.find(from);
      if (at == std::string::npos) {
        ADD_FAILURE() << file << " has no " << from;
        return false;
      }
      text.replace(at, from.size(), to);
    }
    const int before = reload().reloads();
    std::ofstream(data / file, std::ios::trunc) << text;
    for (int frame = 0; frame < 30; ++frame) {
      session->Frame();
      if (reload().reloads() > before) {
        session->Frame();  // a scene read again is switched in at the end of the frame that read it
        return true;
      }
    }
    return false;
  }
  // Where the first gem of the level placed now lies.
  engine::Vec2 GemPosition() {
    for (auto& child : LevelLoader::_->levelObj->children())
      if (child->name == "Gem") return child->transform.position();
    ADD_FAILURE() << "the level has no gem";
    return {};
  }
  void NextAttempt() {
    GameController::_->Replay();
    session->Frame();
  }

  engine::MemoryStore store;
  engine::ScopedPrefs prefs{store};
  fs::path data;
  std::unique_ptr<lasso::GameSession> session;
};

TEST_F(HotReloadTest, ALevelChangedOnDiskIsWhatTheNextAttemptPlaces) {
  EXPECT_EQ(GemPosition(), engine::Vec2(0, 0.8f));
  ASSERT_TRUE(Change("levels/level01.json", "\"position\": [0, 0.8]", "\"position\": [1, 2]"));
  EXPECT_EQ(GemPosition(), engine::Vec2(0, 0.8f)) << "the attempt under way keeps its level";
  EXPECT_FALSE(reload().noticeIsError());
  EXPECT_NE(reload().notice().find("levels/level01.json"), std::string::npos) << reload().notice();
  NextAttempt();
  EXPECT_EQ(GemPosition(), engine::Vec2(1, 2));
}

TEST_F(HotReloadTest, ABrokenLevelKeepsTheOldOneAndShowsWhyOnTheScreen) {
  const struct {
    const char* what;
    const char* text;
    const char* seen;
  } cases[] = {
      {"not JSON", "{\"name\": ", "not valid JSON"},
      {"a field of the wrong kind", R"({"name": "First Loop", "position": "middle"})", "levels/level01.json"},
      {"a component the game does not know", R"({"name": "L", "components": [{"type": "Teleporter"}]})",
       "unknown component type"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Change("levels/level01.json", "", c.text)) << c.what;
    EXPECT_TRUE(reload().noticeIsError()) << c.what;
    EXPECT_NE(reload().notice().find(c.seen), std::string::npos) << c.what << ": " << reload().notice();
    EXPECT_TRUE(reload().notice().starts_with("Kept the old levels/level01.json: "))
        << c.what << ": " << reload().notice();
    NextAttempt();
    EXPECT_EQ(LevelLoader::_->levelObj->name, "First Loop") << c.what;
    EXPECT_EQ(GemPosition(), engine::Vec2(0, 0.8f)) << c.what << ": the old level is played";
  }
  // The line is on the screen, above the game, until the file is mended.
  bool shown = false;
  for (auto& root : session->world().roots())
    if (root->name == "ReloadNotice") shown = root->activeInHierarchy();
  EXPECT_TRUE(shown);
  std::ifstream original(fs::path(LASSO_TEST_DATA) / "levels/level01.json");
  ASSERT_TRUE(Change("levels/level01.json", "", std::string(std::istreambuf_iterator<char>(original), {})));
  EXPECT_FALSE(reload().noticeIsError()) << reload().notice();
}

TEST_F(HotReloadTest, AChangedSceneOrASpriteSheetItDrawsBringsTheSceneInAgain) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
  } cases[] = {
      {"scenes/GamePlay.json", "leave the <color", "keep out the <color"},
      {"sprites/ui.json", "\"#fff7ea\"", "\"#ffe0e0\""},
  };
  for (const auto& c : cases) {
    engine::Ref<LevelLoader> before = LevelLoader::_;
    ASSERT_TRUE(Change(c.file, c.from, c.to)) << c.file;
    EXPECT_FALSE(reload().noticeIsError()) << c.file << ": " << reload().notice();
    ASSERT_TRUE(LevelLoader::_) << c.file;
    EXPECT_FALSE(before) << c.file << ": the scene was loaded again (its level loader is a new one)";
    EXPECT_EQ(session->world().sceneName(), "GamePlay");
  }
  bool edited = false;
  std::vector<engine::GameObject*> stack;
  for (auto& r : session->world().roots()) stack.push_back(r.get());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (auto* t = o->GetComponent<engine::Text>(); t && t->text.find("keep out the") != std::string::npos)
      edited = true;
    for (auto& child : o->children()) stack.push_back(child.get());
  }
  EXPECT_TRUE(edited) << "the home screen shows the edited line";
}

// The catalogue and the worlds' sprites are part of the game scene (its level loader's catalogue):
// a change to them brings the scene in again, showing the new look on the home screen at once.
TEST_F(HotReloadTest, AWorldsSpriteChangedShowsAtOnceAndABrokenWorldKeepsTheOldCatalogue) {
  auto hasColour = [this](engine::Color colour) {
    auto* backdrop = World()->FindObjectOfType<WorldBackdrop>();
    if (!backdrop) return false;
    for (const auto& shape : backdrop->picture->shapes)
      if (shape.color == colour) return true;
    return false;
  };
  const engine::Color red = *engine::Color::Parse("#ff0000");
  EXPECT_FALSE(hasColour(red));
  engine::Ref<LevelLoader> loader = LevelLoader::_;
  ASSERT_TRUE(Change("sprites/worlds.json", "\"#2c3d59\"", "\"#ff0000\""));
  EXPECT_FALSE(loader) << "the scene came in again (its level loader is a new one)";
  EXPECT_TRUE(hasColour(red)) << "the home screen shows the first world's new ground";

  const LevelData* catalogue = LevelLoader::_->data.ptr.get();
  loader = LevelLoader::_;
  ASSERT_TRUE(Change("levels/catalogue.json", "\"sky\": \"#24324a\"", "\"sky\": \"dark blue\""));
  EXPECT_TRUE(reload().noticeIsError());
  EXPECT_NE(reload().notice().find("Kept the old levels/catalogue.json: world 0 'Night', field 'sky'"),
            std::string::npos)
      << reload().notice();
  EXPECT_TRUE(loader) << "the scene stays as it was";
  EXPECT_EQ(LevelLoader::_->data.ptr.get(), catalogue) << "the old catalogue stays";
  ASSERT_TRUE(GameController::_);
  GameController::_->StartGame();
  session->Frame();
  EXPECT_EQ(LevelLoader::_->levelLabel->text, "Night \u00b7 Level 1");
  EXPECT_EQ(engine::Camera::main()->backgroundColor, *engine::Color::Parse("#24324a"));
}

}  // namespace
