/*
 * Covers the path from the stored level counter to a level in the scene. LevelIndex turns the
 * counter into a catalogue entry, LevelData supplies that entry's template, time and world, and
 * SetupLevel places the template under the loader and updates the label, the backdrop and the
 * rope's anchor. The first tests work on plain values and JSON text; the later ones run the real
 * scene and change the counter or swap the loader's catalogue before calling SetupLevel. A setup
 * that fails must report no level start.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"

#include "engine/core/DataError.h"
#include "engine/store/Prefs.h"
#include "game/core/GameController.h"
#include "game/core/LevelLoader.h"
#include "game/core/GameSceneFixture.h"
#include "game/core/MsgBus.h"
#include "game/level/WorldBackdrop.h"
#include "game/rope/DragRope.h"
#include "src/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using engine::Prefs;

struct IndexCase {
  int level, count, index;
};

// A counter inside the catalogue is its own index. Past the end, a catalogue of more than three
// levels repeats from index 3: for 50 levels the index is level % 47 + 3, so 50 gives 3 + 3 = 6,
// 93 gives 46 + 3 = 49 and 94 starts over at 3. With three levels or fewer nothing can be left out
// and the plain remainder is used, as 4 % 3 = 1.
TEST(LevelIndex, CyclesPastTheCatalogueWithoutTheFirstThreeLevels) {
  const IndexCase cases[] = {
      {0, 50, 0},  {49, 50, 49}, {50, 50, 6}, {93, 50, 49}, {94, 50, 3}, {140, 50, 49},
      {4, 4, 3},   {7, 4, 3},    {4, 3, 1},   {5, 2, 1},    {9, 1, 0},   {3, 5, 3},
      {2147483647, 50, 2147483647 % 47 + 3},
      // A damaged (negative) counter plays the first level.
      {-5, 50, 0}, {-2147483647 - 1, 50, 0},
  };
  for (auto c : cases)
    EXPECT_EQ(LevelLoader::LevelIndex(c.level, c.count), c.index) << "level " << c.level << ", count " << c.count;
}

TEST(LevelData, OutOfRangeIdsHaveNoTemplateAndNoTime) {
  LevelData data;
  data.data.resize(3);
  data.data[1].countTime = 42;
  EXPECT_EQ(data.GetLevelCountTime(1), 42);
  // The ids lie on both sides of the valid range 0 to 2; 3 is the first one past the end. The
  // lookups answer with 0 or null here and do not throw.
  for (int id : {-1, 3, 100}) {
    EXPECT_EQ(data.GetLevelCountTime(id), 0) << id;
    EXPECT_EQ(data.GetLevelTemplate(id), nullptr) << id;
  }
  EXPECT_EQ(data.GetLevelTemplate(0), nullptr) << "an entry without a template";
}

TEST(LevelData, BrokenCataloguesAreRefusedWithTheirFileAndEntry) {
  // The assets open the real data folder, so the templates and sheets a case names correctly are
  // found and the refusal comes from the one thing the case gets wrong.
  engine::Assets assets(LASSO_TEST_DATA);
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"data": []})", "at least one level"},
      {R"({"levels": []})", "expected { \"data\""},
      {R"({"data": [{"countTime": 10}]})", "level 0, field 'template'"},
      {R"({"data": [{"template": "levels/nope.json"}]})", "no file \"levels/nope.json\""},
      {R"({"data": [{"template": "levels/level01.json", "countTime": "ten"}]})", "level 0, field 'countTime'"},
      {R"({"data": [{"template": "levels/level01.json", "countTime": 0}]})", "field 'countTime'"},
      {R"({"data": [{"template": "../../etc/passwd"}]})", "leaves the data folder"},
      {R"({"data": [{"template": "levels/level01.json", "time": 3}]})", "unknown field 'time'"},
      {R"({"data": [{"template": "levels/level01.json"}], "world": []})", "unknown field 'world'"},
      // Worlds: each needs a unique name and a sky; its sprites must be there; levels name one.
      {R"({"worlds": [], "data": [{"template": "levels/level01.json"}]})", "field 'worlds': expected a list"},
      {R"({"worlds": [{"sky": "#102030"}], "data": [{"template": "levels/level01.json"}]})",
       "world 0: every world needs a \"name\""},
      {R"({"worlds": [{"name": "Dusk"}], "data": [{"template": "levels/level01.json", "world": "Dusk"}]})",
       "world 0 'Dusk': every world needs a \"sky\""},
      {R"({"worlds": [{"name": "Dusk", "sky": "dusky"}], "data": [{"template": "levels/level01.json"}]})",
       "world 0 'Dusk', field 'sky'"},
      {R"({"worlds": [{"name": "Dusk", "sky": "#102030", "ground": "sprites/worlds.json#dusk"}],
          "data": [{"template": "levels/level01.json", "world": "Dusk"}]})",
       "world 0 'Dusk', field 'ground': sprite sheet sprites/worlds.json has no sprite 'dusk'"},
      {R"({"worlds": [{"name": "Dusk", "sky": "#102030", "decoration": "sprites/none.json#stars"}],
          "data": [{"template": "levels/level01.json", "world": "Dusk"}]})",
       "world 0 'Dusk', field 'decoration': sprites/none.json"},
      {R"({"worlds": [{"name": "Dusk", "sky": "#102030", "decoration": 7}],
          "data": [{"template": "levels/level01.json", "world": "Dusk"}]})",
       "world 0 'Dusk', field 'decoration': expected \"sheet.json#sprite\""},
      {R"({"worlds": [{"name": "Dusk", "sky": "#102030", "colour": "red"}],
          "data": [{"template": "levels/level01.json", "world": "Dusk"}]})",
       "world 0 'Dusk', field 'colour': unknown field"},
      {R"({"worlds": [{"name": "Dusk", "sky": "#102030"}, {"name": "Dusk", "sky": "#000000"}],
          "data": [{"template": "levels/level01.json", "world": "Dusk"}]})",
       "world 1 'Dusk', field 'name': another world has this name"},
      {R"({"worlds": [{"name": "Dusk", "sky": "#102030"}], "data": [{"template": "levels/level01.json"}]})",
       "level 0: every level names its world"},
      {R"({"worlds": [{"name": "Dusk", "sky": "#102030"}],
          "data": [{"template": "levels/level01.json", "world": "Dawn"}]})",
       "level 0, field 'world': no world named \"Dawn\""},
      {R"({"data": [{"template": "levels/level01.json", "world": "Dawn"}]})",
       "level 0, field 'world': the catalogue lists no worlds"},
  };
  // Both parts are checked for each case: the name given to FromJson, so the reader knows which
  // file to open, and the phrase that points to the entry or field. Only a DataError is caught, so
  // another kind of exception fails the test.
  for (auto& c : cases) {
    try {
      LevelData::FromJson(nlohmann::json::parse(c.json), "levels/test.json", assets);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("levels/test.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

using LevelFlow = lasso::test::GameSceneFixture;

// The name of the root object of catalogue entry `id`, as its template file gives it.
std::string LevelName(int id) { return LevelLoader::_->data->GetLevelTemplate(id)->roots().at(0).name; }

TEST_F(LevelFlow, FreshInstallMarksTheFirstRunAndPlacesTheFirstLevel) {
  StartScene();
  // The default of 7 tells a stored -1 from a missing key, which would read as 7.
  EXPECT_EQ(Prefs::GetInt("LastLevel", 7), -1);
  LevelLoader::_->SetupLevel();
  ASSERT_TRUE(LevelLoader::_->levelObj);
  EXPECT_EQ(LevelLoader::_->levelObj->name, LevelName(0));
  EXPECT_EQ(LevelLoader::_->CoutdownTime, LevelLoader::_->data->GetLevelCountTime(0));
  // The label counts from 1 while the counter starts at 0.
  EXPECT_EQ(LevelLoader::_->levelLabel->text, "Night \u00b7 Level 1");
}

// The counter picks the entry but is never replaced by the index. With 50 entries, for example,
// counter 57 would place entry 57 % 47 + 3 = 13, while the label reads Level 58 and the event
// reports 57. The first scene is needed only to learn the size of the catalogue.
TEST_F(LevelFlow, ACounterPastTheCatalogueShowsTheCounterNotTheIndex) {
  StartScene();
  const int count = LevelLoader::_->data->Count();
  const int counter = count + 7;
  Prefs::SetInt("Level", counter);
  world.reset();
  analytics.services.Clear();
  StartScene();
  EXPECT_EQ(Prefs::GetInt("LastLevel", 7), -1) << "written on the first run, kept after";
  GameController::_->StartGame();
  EXPECT_EQ(LevelLoader::_->levelObj->name, LevelName(LevelLoader::LevelIndex(counter, count)));
  const WorldInfo* world = LevelLoader::_->data->GetLevelWorld(LevelLoader::LevelIndex(counter, count));
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(LevelLoader::_->levelLabel->text, world->name + " \u00b7 Level " + std::to_string(counter + 1));
  EXPECT_EQ(Events("event level_start"),
            std::vector<std::string>{"event level_start [level:long=" + std::to_string(counter) + "]"});
}

// Clicks a button from inside a frame, as a player's tap does.
class ClickOnce : public engine::Component {
 public:
  std::function<void()> action;
  void Update() override {
    // The action is emptied before it runs, so it runs once even when it throws. The test of a
    // failing setup inside a frame depends on this.
    if (action) std::exchange(action, nullptr)();
  }
};

TEST_F(LevelFlow, TwoSetupsInOneFrameLeaveOneLevelAndReportOneStart) {
  StartScene();
  GameController::_->StartGame();
  analytics.services.Clear();
  auto* clicker = world->CreateGameObject("Clicker")->AddComponent<ClickOnce>();
  clicker->action = [] { GameController::_->NextLvOnEnd(); };
  world->Frame();  // Start of the clicker
  world->Frame();  // the click: direct setup, then the replay event's setup
  auto& loader = *LevelLoader::_->gameObject();
  // The loader must hold one child and levelObj must be that same object; a count alone would not
  // notice levelObj pointing at the copy that was removed.
  ASSERT_EQ(loader.children().size(), 1u);
  EXPECT_EQ(loader.children()[0].get(), LevelLoader::_->levelObj.get());
  EXPECT_EQ(Events("event level_start").size(), 1u);
}

TEST_F(LevelFlow, AnEntryWithoutATemplateFailsTheSetupBeforeItTouchesAnything) {
  StartScene();
  LevelLoader::_->SetupLevel();
  // Holding the earlier reference lets the check below prove that the failed call neither cleared
  // nor replaced levelObj.
  engine::Ref<engine::GameObject> before = LevelLoader::_->levelObj;
  auto broken = std::make_shared<LevelData>();
  broken->data.resize(1);
  // The entry exists but has no template, so the index is valid and the failure comes from the
  // missing template.
  LevelLoader::_->data = {broken, "hand-built"};
  analytics.services.Clear();
  EXPECT_THROW(LevelLoader::_->SetupLevel(), std::runtime_error);
  EXPECT_EQ(LevelLoader::_->levelObj, before) << "levelObj keeps the last level placed";
  EXPECT_TRUE(Events("event level_start").empty());
}

// A catalogue entry naming the game scene instead of a level: the copy's message bus removes
// itself on waking (the live one stays), taking the copy's root with it.
TEST_F(LevelFlow, AnEntryWhoseTemplateRemovesItsOwnRootFailsClearlyAndLeavesNoHalfLevel) {
  struct Case {
    const char* name;
    bool inFrame;  // set up by a tap during a frame, or called directly
  } cases[] = {{"direct", false}, {"tapped", true}};
  // Starting a scene for each case gives the loader its own catalogue and level state again, so
  // the second case does not inherit what the first one swapped in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartScene();
    MsgBus* bus = MsgBus::_.get();
    auto scene = std::make_shared<LevelData>();
    scene->data.resize(1);
    scene->data[0].templatePath = "scenes/GamePlay.json";
    // This catalogue is built by hand and does not pass through FromJson, which is given the
    // assets as an argument, so they are bound here for the template path to be looked up.
    scene->BindAssets(world->assets());
    LevelLoader::_->data = {scene, "levels/scene-as-level.json"};
    analytics.services.Clear();
    const std::string expected =
        "levels/scene-as-level.json: level 0, field 'template': scenes/GamePlay.json: its root object "
        "'MsgBus' "
        "destroyed itself when it woke; no level is placed";
    engine::LogCapture log;
    if (c.inFrame) {
      auto* clicker = world->CreateGameObject("Clicker")->AddComponent<ClickOnce>();
      clicker->action = [] { LevelLoader::_->SetupLevel(); };
      world->Frames(2);  // the clicker's Start, then the tap
      // An exception thrown inside an Update does not reach the test: the frame goes on and logs
      // it with the object's name in front. The direct call below throws the same text to its
      // caller.
      EXPECT_TRUE(log.Contains("Update of 'Clicker' failed: " + expected))
          << ::testing::PrintToString(log.Lines());
    } else {
      try {
        LevelLoader::_->SetupLevel();
        ADD_FAILURE() << "set up without complaint";
      } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
      }
    }
    // Both cases run one more frame before the checks, so these look at a settled scene and not at
    // the middle of a failed setup.
    world->Frame();
    EXPECT_TRUE(LevelLoader::_->gameObject()->children().empty())
        << "nothing of the copy stays under the loader";
    EXPECT_FALSE(LevelLoader::_->levelObj);
    // With no level placed, asking for the final result must answer false rather than reach for a
    // missing level.
    EXPECT_FALSE(LevelLoader::_->GetFinalWinState());
    EXPECT_EQ(MsgBus::_.get(), bus) << "the live bus is still the one";
    EXPECT_TRUE(Events("event level_start").empty());
  }
}

// Each world of the catalogue shows its name on the label and its look behind the level; the first
// world's look is the one the scene was authored with, shape for shape.
TEST_F(LevelFlow, EachWorldShowsItsNameAndItsLook) {
  StartScene();
  auto* backdrop = world->FindObjectOfType<WorldBackdrop>();
  ASSERT_NE(backdrop, nullptr);
  // The shapes and the sky are copied before the first setup, because SetupLevel rewrites the
  // backdrop in place and the authored look could not be read back later.
  const std::vector<engine::Shape> authored = backdrop->picture->shapes;
  const engine::Color authoredSky = backdrop->camera->backgroundColor;
  const struct {
    int counter;
    const char* label;
  } cases[] = {{0, "Night \u00b7 Level 1"},      {15, "Night \u00b7 Level 16"},
               {16, "Meadow \u00b7 Level 17"},   {32, "Sunset \u00b7 Level 33"},
               {63, "Deep Sea \u00b7 Level 64"}, {64, "Night \u00b7 Level 65"}};
  // The counters sit at the edges between worlds: 15 is the last Night level of the first round
  // and 16 the first Meadow one, while 64 comes back to Night after Deep Sea. The world is that of
  // the entry LevelIndex selects, yet the number shown stays counter + 1.
  for (const auto& c : cases) {
    Prefs::SetInt("Level", c.counter);
    LevelLoader::_->SetupLevel();
    EXPECT_EQ(LevelLoader::_->levelLabel->text, c.label);
    const int id = LevelLoader::LevelIndex(c.counter, LevelLoader::_->data->Count());
    const WorldInfo& look = *LevelLoader::_->data->GetLevelWorld(id);
    EXPECT_EQ(backdrop->camera->backgroundColor, look.sky) << c.label;
    // The picture is made of the world's decoration and ground together, so its shape count is the
    // sum of both. A larger count would mean shapes left over from the world shown before.
    EXPECT_EQ(backdrop->picture->shapes.size(), look.decoration->shapes.size() + look.ground->shapes.size())
        << c.label;
    if (look.name == "Night") {
      EXPECT_EQ(backdrop->picture->shapes, authored) << "the first world looks as the scene always did";
      EXPECT_EQ(backdrop->camera->backgroundColor, authoredSky);
    } else {
      // Without this check, a backdrop that never changed from the authored picture could pass
      // whenever the shape counts happen to match.
      EXPECT_NE(backdrop->picture->shapes, authored) << c.label;
    }
  }
  // A catalogue without worlds: one world, the scene's own look, the plain label.
  auto plain = std::make_shared<LevelData>();
  // The entry names no world and the catalogue lists none, so the label loses its world prefix and
  // the backdrop must equal the copies taken at the start.
  plain->data.resize(1);
  plain->data[0].templatePath = "levels/level01.json";
  plain->BindAssets(world->assets());
  LevelLoader::_->data = {plain, "levels/plain.json"};
  Prefs::SetInt("Level", 0);
  LevelLoader::_->SetupLevel();
  EXPECT_EQ(LevelLoader::_->levelLabel->text, "Level 1");
  EXPECT_EQ(backdrop->picture->shapes, authored);
  EXPECT_EQ(backdrop->camera->backgroundColor, authoredSky);
}

// At the top of the int range the counter stays where it is, since adding 1 would overflow. A
// negative counter counts as level 0, so moving on from -5 stores 1 and not -4.
TEST_F(LevelFlow, TheNextLevelNeverWrapsAndANegativeCounterPlaysTheFirstLevel) {
  struct Case {
    int stored, next;
  } cases[] = {{0, 1}, {41, 42}, {2147483647, 2147483647}, {-5, 1}, {-2147483647 - 1, 1}};
  StartScene();
  for (auto c : cases) {
    Prefs::SetInt("Level", c.stored);
    LevelLoader::_->SetNextLevel();
    EXPECT_EQ(Prefs::GetInt("Level"), c.next) << "from " << c.stored;
  }

  Prefs::SetInt("Level", -5);
  engine::LogCapture log;
  LevelLoader::_->SetupLevel();
  EXPECT_EQ(LevelLoader::_->levelObj->name, LevelName(0));
  EXPECT_TRUE(log.Contains("stored Level is -5; playing the first level")) << "a warning, not a lock-out";
}

// The first-run mark is written when a scene starts, so after the deletion the key stays absent in
// the running scene and returns as -1 only with the next one.
TEST_F(LevelFlow, DeletingAllKeysMakesTheNextSceneAFirstRunAgain) {
  StartScene();
  LevelLoader::_->SetNextLevel();
  EXPECT_EQ(Prefs::GetInt("Level"), 1);
  LevelLoader::_->DeletePref();
  EXPECT_FALSE(Prefs::HasKey("LastLevel"));
  world.reset();
  StartScene();
  EXPECT_EQ(Prefs::GetInt("LastLevel", 7), -1);
}

// A level may move the rope's anchor with a bare "Anchor" marker among its children (the level
// editor places one); the next level without one has it where the scene put it, body and all.
TEST_F(LevelFlow, ALevelsAnchorMarkerMovesTheRopesAnchorAndTheNextLevelPutsItBack) {
  lasso::ScratchFolder scratch("lasso-anchor-test");
  // The level file is edited below, so the test works on a full copy and leaves the shared data
  // folder as it was.
  std::filesystem::copy(LASSO_TEST_DATA, scratch.path(), std::filesystem::copy_options::recursive);
  const std::filesystem::path level = scratch.path() / "levels" / "level02.json";
  std::stringstream text;
  text << std::ifstream(level).rdbuf();
  std::string body = text.str();
  const size_t children = body.find("\"children\": [");
  ASSERT_NE(children, std::string::npos);
  // The searched text is 13 characters long, so the marker goes in right after the opening bracket
  // of the first children list. It ends in a comma, which is valid JSON only because that list
  // already has an entry.
  body.insert(children + 13, "{\"name\": \"Anchor\", \"position\": [1.5, -2.5]}, ");
  // The stream is a temporary that is flushed and closed at the end of this statement, so the
  // edited file is complete before the new world reads it.
  std::ofstream(level) << body;

  world.reset();
  world = std::make_unique<engine::World>(engine::WorldOptions{scratch.path(), nullptr, 0});
  world->LoadScene("GamePlay");
  world->Frame();
  engine::Rigidbody2D& anchor = *DragRope::_->start;
  // This is a copy of the position and not a reference, because the setup moves the transform. It
  // is what the level without a marker must restore.
  const engine::Vec2 scene = anchor.transform().position();
  Prefs::SetInt("Level", 1);
  LevelLoader::_->SetupLevel();
  // A frame runs after each setup, and then the transform and the physics body are compared
  // separately: moving only the transform would leave the rope held at the old point.
  world->Frame();
  EXPECT_EQ(anchor.transform().position(), engine::Vec2(1.5f, -2.5f));
  EXPECT_EQ(anchor.position(), engine::Vec2(1.5f, -2.5f)) << "the body went with it";
  Prefs::SetInt("Level", 0);
  LevelLoader::_->SetupLevel();
  world->Frame();
  EXPECT_EQ(anchor.transform().position(), scene);
  EXPECT_EQ(anchor.position(), scene);
  // The scratch folder is a local and goes at the end of this test, while the world is a fixture
  // member that would outlive it.
  world.reset();  // before its data folder goes
}

}  // namespace
