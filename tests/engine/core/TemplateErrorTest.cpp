// Scene data that must not load: each broken file ends in one DataError whose message names the
// file, the object and the field at fault (or the path, for files that cannot be read), never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "tests/engine/core/SceneDataTypes.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

// Runs one test body over a table of bad inputs. Each row gives the JSON to plant, the path to ask
// for and the pieces of text that the resulting message must contain. The fixture registers the
// component types first; then the body writes the row's file, loads and instantiates it, catches
// the DataError and searches its text for the row's pieces. Crate wraps one settings field in a
// small object tree and kSettings holds the message text that field errors share, so a row states
// little more than its own mistake. The world must have no roots afterwards.
struct BadData {
  const char* name;
  std::string json;                   // written to templates/bad.json; empty: nothing written
  const char* loadPath;               // what is asked for
  std::vector<std::string> mentions;  // substrings the message must hold
  // gtest finds this by argument-dependent lookup when it prints a parameter. Without it a failing
  // row would be shown as a dump of the struct's raw bytes.
  friend void PrintTo(const BadData& c, std::ostream* os) { *os << c.name; }
};

// Relative to the data folder: the test body puts "data/" before it when writing, while the rows
// hand it to LoadTemplate as it stands and expect it in the message in the same form.
constexpr const char* kFile = "templates/bad.json";

// An object "Crate" with one settings component, and a referenced object "gem" with a gem.
std::string Crate(const std::string& settingsFields) {
  // The argument lands right after the comma behind "type", so it must be one or more whole
  // members with no comma at either end. For example, "count": "three" gives a component with a
  // type and a count, on the object that messages call Root/Crate. Empty text would leave a
  // dangling comma, and the row would then test malformed JSON instead of a bad field.
  return R"({ "name": "Root", "children": [
    { "name": "Crate", "components": [ { "type": "CoreTestSettings", )" +
         settingsFields + R"( } ] },
    { "id": "gem", "name": "Gem", "components": [ { "type": "CoreTestGem" } ] },
    { "id": "plain", "name": "Plain" } ] })";
}

class TemplateErrorTest : public ::testing::TestWithParam<BadData> {
 protected:
  // gtest builds a new fixture for each row, so this is called many times in one process and has
  // to bear repetition.
  TemplateErrorTest() { RegisterSceneDataTypes(); }
  TempDataDir data;
};

TEST_P(TemplateErrorTest, ReportsTheFileObjectAndField) {
  const BadData& c = GetParam();
  WorldOptions options;
  // The data folder is one level below the temporary folder, so a path that climbs out of it still
  // ends inside what the fixture removes.
  options.dataDir = data.path() / "data";
  World world(std::move(options));
  // With a real file there, "../secret.json" and "templates/../../secret.json" both name something
  // that exists. Those rows therefore check that the path itself is refused, not that a file is
  // missing.
  data.Write("secret.json", R"({ "name": "Outside" })");  // next to the data folder, not in it
  if (!c.json.empty()) data.Write(std::string("data/") + kFile, c.json);
  std::string message;
  try {
    auto t = world.assets().LoadTemplate(c.loadPath);
    // Loading and instantiating share one try block, so a row does not depend on which of the two
    // reports the mistake.
    world.Instantiate(*t);
    // FAIL returns from the test body, so a row that loads is reported once, without further
    // failures from searching an empty message.
    FAIL() << "loaded without complaint";
  } catch (const DataError& e) {
    message = e.what();
  }
  // Each piece is searched for on its own, so the order of the pieces and the wording between them
  // may change without breaking a row.
  for (const std::string& part : c.mentions) EXPECT_NE(message.find(part), std::string::npos) << message;
  EXPECT_TRUE(world.roots().empty());
}

// A std::string, so that rows can append to it with +, which two string literals do not allow:
// adding "'count'" gives "component 'CoreTestSettings', field 'count'".
const std::string kSettings = "component 'CoreTestSettings', field ";

// The lambda at the end turns a row's name into the test's name, so names must be unique and hold
// only letters, digits and underscores; DuplicateId runs as
// Cases/TemplateErrorTest.ReportsTheFileObjectAndField/DuplicateId. Range rows sit outside the
// limits: 3000000000 is above the 32-bit maximum of 2147483647, and layer 16 is one past the last
// allowed, 15. A '?' in an expected object path stands for an object with no usable name, such as
// the child 3 or the one whose name is 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        BadData{"UnknownComponentType",
                R"({ "name": "Crate", "components": [ { "type": "NoSuchThing" } ] })",
                kFile,
                {kFile, "object 'Crate'", "unknown component type 'NoSuchThing'"}},
        BadData{"ComponentWithoutType",
                R"({ "name": "Crate", "components": [ { "count": 1 } ] })",
                kFile,
                {kFile, "object 'Crate'", "\"type\""}},
        BadData{"UnknownField",
                Crate(R"("colour": "red")"),
                kFile,
                {kFile, "object 'Root/Crate'", kSettings + "'colour'", "unknown field"}},
        BadData{"IntegerGivenAString",
                Crate(R"("count": "three")"),
                kFile,
                {kFile, "object 'Root/Crate'", kSettings + "'count'", "expected an integer", "three"}},
        BadData{"IntegerOutOfRange",
                Crate(R"("count": 3000000000)"),
                kFile,
                {kFile, "'Root/Crate'", "'count'", "out of the 32-bit range"}},
        BadData{"NumberGivenABool",
                Crate(R"("speed": true)"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'speed'", "expected a number"}},
        BadData{"BoolGivenANumber",
                Crate(R"("flag": 1)"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'flag'", "expected true or false"}},
        BadData{"StringGivenANumber",
                Crate(R"("title": 5)"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'title'", "expected a string"}},
        BadData{"PointWithOneNumber",
                Crate(R"("offset": [1])"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'offset'", "expected [x, y]"}},
        BadData{"ListWithAWrongItem",
                Crate(R"("levels": [1, "x"])"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'levels'", "item 1"}},
        BadData{"ReferenceToAMissingId",
                Crate(R"("target": "#missing")"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'target'", "no object with id 'missing'"}},
        BadData{"ReferenceWithoutHash",
                Crate(R"("target": "gem")"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'target'", "expected a reference"}},
        BadData{
            "ReferenceToAnObjectWithoutTheType",
            Crate(R"("gem": "#plain")"),
            kFile,
            {kFile, "'Root/Crate'", kSettings + "'gem'", "'plain' has no component of the referenced type"}},
        BadData{"ActionNamingAnUnknownOperation",
                Crate(R"("onDone": { "target": "#gem", "call": "Explode" })"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'onDone'", "operation 'Explode'"}},
        BadData{
            "ActionOnAnObjectWithoutIt",
            Crate(R"("onDone": { "target": "#plain", "call": "Ping" })"),
            kFile,
            {kFile, "'Root/Crate'", kSettings + "'onDone'", "'plain' has no component with the operation"}},
        BadData{"ActionArgumentOfTheWrongType",
                Crate(R"("onDone": { "target": "#gem", "call": "Add", "arg": "five" })"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'onDone'", "argument of 'Add'", "expected an integer"}},
        BadData{"ActionArgumentForAnOperationTakingNone",
                Crate(R"("onDone": { "target": "#gem", "call": "Ping", "arg": 1 })"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'onDone'", "takes no argument"}},
        BadData{"ActionWithoutTarget",
                Crate(R"("onDone": { "call": "Ping" })"),
                kFile,
                {kFile, "'Root/Crate'", kSettings + "'onDone'", "\"target\""}},
        BadData{
            "ButtonActionsNotAList",
            R"({ "name": "Play", "components": [ { "type": "Button", "onClick": { "call": "Ping" } } ] })",
            kFile,
            {kFile, "object 'Play'", "component 'Button', field 'onClick'", "expected a list"}},
        BadData{"DuplicateId",
                R"({ "name": "Root",
                 "children": [ { "id": "a", "name": "One" }, { "id": "a", "name": "Two" } ] })",
                kFile,
                {kFile, "object 'Root/Two'", "field 'id'", "'a' is used twice"}},
        BadData{"UnknownLayerName",
                R"({ "name": "Crate", "layer": "Clouds" })",
                kFile,
                {kFile, "object 'Crate'", "field 'layer'", "unknown layer \"Clouds\""}},
        BadData{"LayerOutOfRange",
                R"({ "name": "Crate", "layer": 16 })",
                kFile,
                {kFile, "object 'Crate'", "field 'layer'", "0..15"}},
        BadData{"UnknownObjectField",
                R"({ "name": "Crate", "colour": "red" })",
                kFile,
                {kFile, "object 'Crate'", "unknown field 'colour'"}},
        BadData{"ChildNotAnObject",
                R"({ "name": "Root", "children": [ 3 ] })",
                kFile,
                {kFile, "object 'Root/?'", "expected an object"}},
        BadData{"NameNotAString",
                R"({ "name": "Root", "children": [ { "name": 7 } ] })",
                kFile,
                {kFile, "object 'Root/?'", "field 'name'", "expected a string"}},
        BadData{
            "TopLevelList", R"([ { "name": "Crate" } ])", kFile, {kFile, "expected an object, got a list"}},
        BadData{"UnknownSceneField",
                R"({ "objects": [], "lights": 1 })",
                kFile,
                {kFile, "unknown scene field 'lights'"}},
        BadData{"MalformedJson", R"({ "name": "Crate", )", kFile, {kFile, "not valid JSON"}},
        BadData{"MissingFile", "", "templates/none.json", {"templates/none.json", "cannot open"}},
        BadData{"PathLeavingTheDataFolder",
                "",
                "../secret.json",
                {"\"../secret.json\"", "leaves the data folder"}},
        BadData{"PathLeavingThroughASubfolder",
                "",
                "templates/../../secret.json",
                {"\"templates/../../secret.json\"", "leaves the data folder"}},
        BadData{"AbsolutePath", "", "/etc/hostname", {"\"/etc/hostname\"", "must be relative"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
