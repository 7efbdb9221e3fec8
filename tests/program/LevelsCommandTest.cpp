// `lasso levels insert` as a level designer runs it without the editor, on a copy of the data
// folder: the level goes in at its place, the game plays it there, and a bad request changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "program/RunLasso.h"
#include "src/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using lasso::test::Lasso;
using nlohmann::json;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadText(entry.path());
  return files;
}

class LevelsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(LASSO_TEST_DATA, data, fs::copy_options::recursive);
    // A designer's draft: a copy of the second level.
    fs::copy_file(data / "levels" / "level02.json", draft);
  }
  std::string Env() const { return "LASSO_DATA=" + data.string(); }
  lasso::ScratchFolder scratch{"lasso-levels-test"};
  fs::path data = scratch.path() / "data";
  fs::path draft = scratch.path() / "draft.json";
};

TEST_F(LevelsCommand, InsertPutsTheLevelAtItsPlaceAndTheGamePlaysItThere) {
  const std::string third = ReadText(data / "levels" / "level03.json");
  auto run = Lasso("levels insert " + draft.string() + " --at 2 2>&1", Env());
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("catalogue entry 2 (Level 3, world Night, 30 s)"), std::string::npos) << run.out;
  const json catalogue = json::parse(ReadText(data / "levels" / "catalogue.json"));
  ASSERT_EQ(catalogue["data"].size(), 65u);
  // Without --count-time it takes the time of the level before it (level02's 30 s).
  EXPECT_EQ(catalogue["data"][2]["countTime"], 30);
  EXPECT_EQ(json::parse(ReadText(data / "levels" / "level03.json")), json::parse(ReadText(draft)));
  EXPECT_EQ(ReadText(data / "levels" / "level04.json"), third);
  // The game reads the new catalogue and plays the level at its place: the solver bot wins it there.
  auto proved = Lasso("validate-levels --json --level 2 2>/dev/null", Env());
  ASSERT_EQ(proved.status, 0) << proved.out;
  EXPECT_TRUE(json::parse(proved.out)["levels"][0]["solved"].get<bool>());
}

TEST_F(LevelsCommand, ABadRequestChangesNothing) {
  std::ofstream(scratch.path() / "cut.json") << R"({"name": "Cut", )";
  std::ofstream(scratch.path() / "odd.json") << R"({"name": "Odd", "components": [{"type": "NoSuchThing"}]})";
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  const std::string dir = scratch.path().string();
  const Case cases[] = {
      {"levels insert " + draft.string(), 2, "needs --at N"},
      {"levels insert " + draft.string() + " --at 64 --count-time 20", 0, ""},  // the end: allowed
      {"levels insert " + draft.string() + " --at 66", 2, "goes at 0..65"},
      {"levels insert " + draft.string() + " --at 1 --count-time 0", 2, "--count-time"},
      {"levels insert " + dir + "/cut.json --at 1", 1, "not valid JSON"},
      {"levels insert " + dir + "/odd.json --at 1", 1, "NoSuchThing"},
      {"levels insert " + dir + "/none.json --at 1", 1, "cannot be opened"},
      {"levels remove 3", 2, "levels takes 'insert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto before = Snapshot(data / "levels");
    auto run = Lasso(c.args + " 2>&1", Env());
    EXPECT_EQ(run.status, c.status) << run.out;
    if (c.status == 0) continue;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    EXPECT_EQ(Snapshot(data / "levels"), before);
  }
}

}  // namespace
