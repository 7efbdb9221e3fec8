// Reading changed files again in a running game: a changed file's asset is replaced in the cache,
// what was made from it is read again too, a file that no longer reads keeps its old asset (and is
// read again once it is mended), and what nothing changed stays the same object.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

// A data asset of one number; a Pair holds two of them, read through the cache.
struct Leaf {
  int value = 0;
  static std::shared_ptr<const Leaf> FromJson(const nlohmann::json& j, const std::string& file, Assets&) {
    // The order matters: indexing a const JSON object with a key it lacks is undefined, so the
    // key's presence is checked before its type.
    if (!j.is_object() || !j.contains("value") || !j["value"].is_number_integer())
      throw DataError(file + ": needs an integer \"value\"");
    return std::make_shared<Leaf>(Leaf{j["value"].get<int>()});
  }
};

// Its leaves come from the same Assets cache, so two loads can share a leaf, and a change to a
// leaf's file has to reach the pair as well.
struct Pair {
  std::shared_ptr<const Leaf> first, second;
  static std::shared_ptr<const Pair> FromJson(const nlohmann::json& j, const std::string&, Assets& assets) {
    return std::make_shared<Pair>(Pair{assets.Load<Leaf>(j.at("first")), assets.Load<Leaf>(j.at("second"))});
  }
};

class AssetsReload : public ::testing::Test {
 protected:
  AssetsReload() : assets(data.path()) {
    data.Write("a.json", R"({"value": 1})");
    data.Write("b.json", R"({"value": 2})");
    data.Write("pair.json", R"({"first": "a.json", "second": "b.json"})");
    data.Write("scene.json", R"({"objects": [{"name": "Before"}]})");
  }
  // The paths of the results that carry an error; an empty list means that every reported file was
  // read.
  std::vector<std::string> Errors(const std::vector<Assets::Reloaded>& results) {
    std::vector<std::string> out;
    for (const auto& r : results)
      if (!r.error.empty()) out.push_back(r.path);
    return out;
  }

  // Declared before assets, whose constructor takes this directory's path.
  TempDataDir data;
  Assets assets;
};

TEST_F(AssetsReload, AChangedFileIsReadAgainWithWhatWasMadeFromItAndTheRestStaysAsItWas) {
  auto pair = assets.Load<Pair>("pair.json");
  auto scene = assets.LoadTemplate("scene.json");
  data.Write("a.json", R"({"value": 10})");
  // Only the leaf's file is named here; the pair is reached because it was made from that leaf.
  auto results = assets.Reload({"a.json"});
  EXPECT_EQ(results.size(), 2u) << "a.json and the pair made from it";
  EXPECT_TRUE(Errors(results).empty());
  auto again = assets.Load<Pair>("pair.json");
  ASSERT_NE(again, pair);
  EXPECT_EQ(again->first->value, 10);
  EXPECT_EQ(again->second, pair->second) << "b.json did not change: the same asset";
  // Pointer equality: the scene was not rebuilt, not merely rebuilt with equal content.
  EXPECT_EQ(assets.LoadTemplate("scene.json"), scene);
  EXPECT_EQ(pair->first->value, 1) << "a holder of the old asset keeps it until it asks again";

  data.Write("scene.json", R"({"objects": [{"name": "After"}]})");
  EXPECT_TRUE(Errors(assets.Reload({"scene.json"})).empty());
  auto scene2 = assets.LoadTemplate("scene.json");
  ASSERT_EQ(scene2->roots().size(), 1u);
  EXPECT_EQ(scene2->roots()[0].name, "After");
}

// Each case breaks one file, checks that the cache still hands out the old objects, then mends the
// files so that the next case starts from good ones.
TEST_F(AssetsReload, AFileThatNoLongerReadsKeepsItsOldAssetUntilItIsMended) {
  auto pair = assets.Load<Pair>("pair.json");
  auto scene = assets.LoadTemplate("scene.json");
  const struct {
    const char* what;
    const char* file;
    const char* text;  // null: removed
  } cases[] = {
      {"not JSON", "b.json", R"({"value": )"},
      {"a wrong field", "b.json", R"({"value": "two"})"},
      {"removed", "b.json", nullptr},
      {"a scene that is not JSON", "scene.json", "{"},
  };
  for (const auto& c : cases) {
    if (c.text)
      data.Write(c.file, c.text);
    else
      std::filesystem::remove(data.path() / c.file);
    auto results = assets.Reload({c.file});
    EXPECT_FALSE(Errors(results).empty()) << c.what;
    for (const auto& r : results) {
      if (!r.error.empty()) {
        // A result may belong to an asset made from the broken file, such as the pair when b.json
        // fails. Its error still has to name the file that is at fault.
        EXPECT_NE(r.error.find(c.file), std::string::npos) << c.what << ": " << r.error;
      }
    }
    EXPECT_EQ(assets.Load<Pair>("pair.json"), pair) << c.what << ": the old pair stays";
    EXPECT_EQ(assets.LoadTemplate("scene.json"), scene) << c.what << ": the old scene stays";
    // Both files are written back whichever one the case broke, which also recreates the removed
    // b.json.
    data.Write("b.json", R"({"value": 2})");
    data.Write("scene.json", R"({"objects": [{"name": "Before"}]})");
    EXPECT_TRUE(Errors(assets.Reload({"b.json", "scene.json"})).empty()) << c.what << ": mended";
    // Mending may put new objects in the cache, so the pointers are fetched again; otherwise the
    // next case would compare against outdated ones.
    pair = assets.Load<Pair>("pair.json");
    scene = assets.LoadTemplate("scene.json");
  }
  EXPECT_EQ(pair->second->value, 2);
}

TEST_F(AssetsReload, AFileNothingWasMadeFromChangesNothing) {
  auto pair = assets.Load<Pair>("pair.json");
  data.Write("other.json", "{");
  // other.json is not valid JSON, yet no error is reported, since no asset was loaded from it. A
  // path leading out of the data directory is likewise passed over without a result.
  EXPECT_TRUE(assets.Reload({"other.json", "../outside.json"}).empty());
  EXPECT_EQ(assets.Load<Pair>("pair.json"), pair);
}

}  // namespace
}  // namespace engine::test
