// The level editor's files, on a copy of the game's data folder: a catalogue level opened, changed
// and kept is what the game's catalogue then holds; a new level goes in at its place with the
// world the designer picked; the play folder holds the level as it stands without touching the
// catalogue's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Assets.h"
#include "game/GameComponents.h"
#include "game/core/LevelData.h"
#include "src/ScratchFolder.h"
#include "src/editor/LevelEditor.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class EditorFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    fs::copy(LASSO_TEST_DATA, data, fs::copy_options::recursive);
  }
  // The catalogue as the game reads it from the copy (its templates load through `assets`).
  std::shared_ptr<const LevelData> GameCatalogue() {
    assets = std::make_unique<engine::Assets>(data);
    return assets->Load<LevelData>("levels/catalogue.json");
  }
  lasso::ScratchFolder scratch{"lasso-editor-test"};
  fs::path data = scratch.path() / "data";
  std::unique_ptr<engine::Assets> assets;
};

TEST_F(EditorFiles, AnOpenedLevelChangedAndKeptIsWhatTheGameLoads) {
  lasso::LevelEditor editor(data);
  editor.Open(4);
  const int pieces = editor.document().PieceCount();
  editor.document().Place("gem", {0, 3});
  editor.document().SetTime(42);
  editor.document().SetWorld("Sunset");
  const fs::path file = editor.Keep();
  EXPECT_EQ(file.filename(), "level05.json");
  EXPECT_FALSE(editor.document().changed());
  auto catalogue = GameCatalogue();
  EXPECT_EQ(catalogue->GetLevelCountTime(4), 42);
  EXPECT_EQ(catalogue->GetLevelWorld(4)->name, "Sunset");
  const auto& roots = catalogue->GetLevelTemplate(4)->roots();
  ASSERT_EQ(roots.size(), 1u);
  lasso::LevelEditor again(data);
  again.Open(4);
  EXPECT_EQ(again.document().PieceCount(), pieces + 1);
  EXPECT_EQ(again.document().level(), editor.document().level());
}

TEST_F(EditorFiles, ANewLevelGoesInAtItsPlaceWithItsWorld) {
  const std::string oldFifth = ReadText(data / "levels" / "level05.json");
  lasso::LevelEditor editor(data);
  const int count = editor.CatalogueCount();
  editor.New(4);
  editor.document().Place("gem", {0, 1});
  editor.document().SetWorld("Deep Sea");
  const fs::path file = editor.Keep();
  EXPECT_EQ(file.filename(), "level05.json");
  EXPECT_FALSE(editor.isNew());
  EXPECT_EQ(editor.place(), 4);
  auto catalogue = GameCatalogue();
  ASSERT_EQ(catalogue->Count(), count + 1);
  EXPECT_EQ(catalogue->GetLevelWorld(4)->name, "Deep Sea");
  EXPECT_EQ(ReadText(data / "levels" / "level06.json"), oldFifth) << "the old fifth level is the sixth now";
}

TEST_F(EditorFiles, ThePlayFolderHoldsTheLevelAsItStandsAndTheCatalogueIsLeftAlone) {
  const std::string catalogueBefore = ReadText(data / "levels" / "catalogue.json");
  lasso::LevelEditor editor(data);
  editor.New(64);
  editor.document().Place("gem", {0, 1});
  editor.document().SetTime(17);
  const fs::path play = editor.WritePlayFolder();
  EXPECT_EQ(ReadText(data / "levels" / "catalogue.json"), catalogueBefore);
  EXPECT_FALSE(fs::exists(data / "levels" / "level65.json"));
  engine::Assets assets(play);
  auto catalogue = assets.Load<LevelData>("levels/catalogue.json");
  ASSERT_EQ(catalogue->Count(), 65);
  EXPECT_EQ(editor.playEntry(), 64);
  EXPECT_EQ(catalogue->GetLevelCountTime(64), 17);
  EXPECT_EQ(catalogue->GetLevelTemplate(64)->roots().at(0).name, "New Level");
  // A second play starts from the catalogue again: one new level, not two.
  const fs::path second = editor.WritePlayFolder();
  engine::Assets again(second);
  EXPECT_EQ(again.Load<LevelData>("levels/catalogue.json")->Count(), 65);
}

}  // namespace
