// The catalogue as the level designer's tools edit it, on a copy of the game's data folder: a new
// level goes in at its place, every other level keeps its text under the number its place gives it,
// and the game reads the result; a broken catalogue or a file in the way stops the edit with a clear
// error and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/core/LevelData.h"
#include "src/CatalogueFile.h"
#include "src/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Every file of a folder with its text: what "nothing changed" is measured against.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_directory() ? "(folder)" : ReadText(entry.path());
  return files;
}

// A level no catalogue holds: one gem, as the designer's editor would hand it over.
json NewLevel() {
  return json::parse(R"({"name": "Fresh", "components": [{"type": "ObjManager"}], "children": [
    {"name": "Gem", "tag": "Target", "layer": "Target", "position": [0.5, 1.5], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": 50, "angularDrag": 50},
      {"type": "CircleCollider2D", "radius": 0.22}, {"type": "testObj"}]}]})");
}

class CatalogueCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(LASSO_TEST_DATA, data, fs::copy_options::recursive);
    before = Snapshot(levels);
  }
  lasso::ScratchFolder scratch{"lasso-catalogue-test"};
  fs::path data = scratch.path() / "data";
  fs::path levels = data / "levels";
  std::map<std::string, std::string> before;  // levels/ as copied
};

TEST_F(CatalogueCopy, ReadAndWrittenBackUnchangedItIsTheSameFile) {
  lasso::CatalogueFile catalogue = lasso::CatalogueFile::Load(levels);
  EXPECT_EQ(catalogue.Count(), 64);
  EXPECT_EQ(catalogue.LevelFile(0), fs::weakly_canonical(levels / "level01.json"));
  EXPECT_EQ(catalogue.World(16), "Meadow");
  catalogue.Save();
  EXPECT_EQ(ReadText(levels / "catalogue.json"), before.at("catalogue.json"));
}

struct InsertCase {
  const char* name;
  int at;
};

class CatalogueInsert : public CatalogueCopy, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(CatalogueInsert, TheNewLevelTakesItsPlaceAndEveryOtherKeepsItsTextUnderItsNewNumber) {
  const int at = GetParam().at;
  const json old = json::parse(before.at("catalogue.json"));
  lasso::CatalogueFile catalogue = lasso::CatalogueFile::Load(levels);
  const int n = catalogue.Count();
  EXPECT_EQ(catalogue.Insert(at, NewLevel(), 21), at);

  ASSERT_EQ(catalogue.Count(), n + 1);
  const json now = json::parse(ReadText(levels / "catalogue.json"));
  EXPECT_EQ(now["worlds"], old["worlds"]);
  ASSERT_EQ(now["data"].size(), static_cast<size_t>(n + 1));
  const char* worlds[] = {"Night", "Meadow", "Sunset", "Deep Sea"};
  for (int i = 0; i <= n; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", i + 1);
    const json& e = now["data"][i];
    EXPECT_EQ(e["template"], std::string("levels/") + name);
    EXPECT_EQ(e["world"], worlds[std::min(i / 16, 3)]);  // 16 levels a world, the rest in the last
    EXPECT_EQ(catalogue.LevelFile(i), fs::weakly_canonical(levels / name));
    if (i == at) {
      EXPECT_EQ(e["countTime"], 21);
      EXPECT_EQ(json::parse(ReadText(levels / name)), NewLevel());
    } else {
      const int was = i < at ? i : i - 1;
      EXPECT_EQ(e["countTime"], old["data"][was]["countTime"]);
      EXPECT_EQ(ReadText(levels / name),
                before.at(old["data"][was]["template"].get<std::string>().substr(7)));
    }
  }
  // No file left over, none lost: the levels and the catalogue.
  EXPECT_EQ(Snapshot(levels).size(), before.size() + 1);
  // The game reads the catalogue it made, worlds and all.
  engine::Assets assets(data);
  auto read = assets.Load<LevelData>("levels/catalogue.json");
  EXPECT_EQ(read->Count(), n + 1);
  EXPECT_EQ(read->GetLevelCountTime(at), 21);
}

INSTANTIATE_TEST_SUITE_P(Places, CatalogueInsert,
                         ::testing::Values(InsertCase{"start", 0}, InsertCase{"middle", 20},
                                           InsertCase{"end", 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueCopy, FieldsItDoesNotKnowAreKeptWhereTheyWere) {
  // A designer's notes on an entry and beside the lists, which the tools pass through untouched.
  json doc = json::parse(before.at("catalogue.json"));
  std::string text = before.at("catalogue.json");
  const std::string first = R"({"template": "levels/level01.json", "countTime": 29, "world": "Night"})";
  ASSERT_NE(text.find(first), std::string::npos);
  text.replace(
      text.find(first), first.size(),
      R"({"template": "levels/level01.json", "countTime": 29, "world": "Night", "note": "the first"})");
  text.replace(text.find("{\n"), 2, "{\n  \"editor\": {\"grid\": 0.25},\n");
  WriteText(levels / "catalogue.json", text);

  lasso::CatalogueFile catalogue = lasso::CatalogueFile::Load(levels);
  catalogue.Insert(0, NewLevel(), 12);
  const std::string now = ReadText(levels / "catalogue.json");
  EXPECT_EQ(now.find("{\n  \"editor\": {\"grid\": 0.25},\n  \"worlds\": [\n"), 0u) << now.substr(0, 200);
  EXPECT_NE(
      now.find(
          R"({"template": "levels/level02.json", "countTime": 29, "world": "Night", "note": "the first"})"),
      std::string::npos);
}

TEST_F(CatalogueCopy, ATimeLimitIsWholeSecondsTheGameCanHold) {
  lasso::CatalogueFile catalogue = lasso::CatalogueFile::Load(levels);
  catalogue.SetCountTime(3, 24.4f);
  EXPECT_EQ(catalogue.CountTime(3), 24);
  for (float bad : {0.0f, 0.4f, 3601.0f, -5.0f}) {
    EXPECT_THROW(catalogue.SetCountTime(3, bad), std::invalid_argument) << bad;
    EXPECT_THROW(catalogue.Insert(3, NewLevel(), bad), std::invalid_argument) << bad;
  }
  EXPECT_THROW(catalogue.Insert(65, NewLevel(), 10), std::invalid_argument);
  EXPECT_THROW(catalogue.Insert(-1, NewLevel(), 10), std::invalid_argument);
  EXPECT_EQ(Snapshot(levels), before);  // nothing written until Save
  catalogue.Save();
  EXPECT_EQ(lasso::CatalogueFile::Load(levels).CountTime(3), 24);
}

struct BrokenCase {
  const char* name;
  const char* from;     // text of catalogue.json to replace; nullptr: the whole file
  const char* to;       // what replaces it
  const char* removes;  // a file of levels/ removed, or ""
  const char* says;     // part of the error
};

class BrokenCatalogue : public CatalogueCopy, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenCatalogue, IsRefusedNamingTheFileAndTheFaultAndNothingIsWritten) {
  const BrokenCase& c = GetParam();
  std::string text = before.at("catalogue.json");
  if (!c.from) {
    text = c.to;
  } else if (*c.from) {
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
  }
  WriteText(levels / "catalogue.json", text);
  if (*c.removes) fs::remove(levels / c.removes);
  const auto broken = Snapshot(levels);
  try {
    lasso::CatalogueFile::Load(levels);
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("catalogue.json"), std::string::npos) << what;
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
  EXPECT_EQ(Snapshot(levels), broken);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCatalogue,
    ::testing::Values(
        BrokenCase{"no_catalogue", "", "", "catalogue.json", "cannot be opened"},
        BrokenCase{"not_json", nullptr, "{ \"data\": [", "", "not valid JSON"},
        BrokenCase{"no_list", nullptr, "{ \"levels\": [] }", "", "expected { \"data\""},
        BrokenCase{"entry_without_template", R"("template": "levels/level05.json", )", "", "",
                   "level 4, field 'template'"},
        BrokenCase{"missing_level_file", "", "", "level07.json", "level 6, field 'template': no file"},
        BrokenCase{"outside_the_data_folder", "levels/level05.json", "../../level05.json", "",
                   "leaves the data folder"},
        BrokenCase{"fraction_of_a_second", R"("countTime": 19)", R"("countTime": 19.5)", "",
                   "field 'countTime'"},
        BrokenCase{"unknown_world", R"("world": "Sunset"})", R"("world": "Dusk"})", "", "field 'world'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueCopy, AFileInTheWayStopsTheInsertBeforeAnythingMoves) {
  // A draft saved as the next number, which no catalogue entry plays.
  WriteText(levels / "level65.json", R"({"name": "Draft"})");
  for (const char* stale : {"", "level30.json.renumbering"}) {
    if (*stale) {
      fs::remove(levels / "level65.json");
      WriteText(levels / stale, "{}");  // left by a renumbering that was stopped
    }
    SCOPED_TRACE(*stale ? stale : "level65.json");
    const auto was = Snapshot(levels);
    lasso::CatalogueFile catalogue = lasso::CatalogueFile::Load(levels);
    EXPECT_THROW(catalogue.Insert(2, NewLevel(), 15), std::runtime_error);
    EXPECT_EQ(Snapshot(levels), was);
    EXPECT_EQ(catalogue.Count(), 64);
  }
}

TEST_F(CatalogueCopy, AFailureAfterTheRenamesPutsEveryFileBack) {
  lasso::CatalogueFile catalogue = lasso::CatalogueFile::Load(levels);
  // catalogue.json cannot be replaced once it is a folder with something in it: the renames all
  // succeed, and then the catalogue cannot be written.
  fs::remove(levels / "catalogue.json");
  fs::create_directory(levels / "catalogue.json");
  WriteText(levels / "catalogue.json" / "keep", "");
  const auto was = Snapshot(levels);
  try {
    catalogue.Insert(5, NewLevel(), 15);
    ADD_FAILURE() << "inserted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("nothing was changed"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Snapshot(levels), was);
  EXPECT_EQ(catalogue.Count(), 64);
}

TEST_F(CatalogueCopy, TwoEntriesOnOneFileCannotBeRenumbered) {
  std::string text = before.at("catalogue.json");
  const std::string second = "levels/level02.json";
  text.replace(text.find(second), second.size(), "levels/level01.json");
  WriteText(levels / "catalogue.json", text);
  const auto was = Snapshot(levels);
  lasso::CatalogueFile catalogue = lasso::CatalogueFile::Load(levels);
  EXPECT_THROW(catalogue.Insert(10, NewLevel(), 15), std::runtime_error);
  EXPECT_EQ(Snapshot(levels), was);
}

}  // namespace
