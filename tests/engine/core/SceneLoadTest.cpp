// Scene loads spread over frames: the data is read at the first frame boundary after the request,
// the switch waits while activation is held back (progress 0.9) and happens at a later boundary once
// it is allowed; the scene-loaded listeners hear every load, single or spread; a scene that cannot be read
// leaves the current one as it is; a scene switched in at a boundary starts before it is first drawn.
// Also the asset cache's unloading of what nothing holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tests/engine/core/Probe.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class SceneLoadTest : public ::testing::Test {
 protected:
  SceneLoadTest() {
    data.Write("scenes/First.json", R"({"name": "First", "objects": [{"name": "FirstThing"}]})");
    data.Write("scenes/Second.json", R"({"name": "Second", "objects": [{"name": "SecondThing"}]})");
    data.Write("scenes/Broken.json", R"({"name": "Broken", "objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
    data.Write("build.json", R"({"scenes": ["First", "Second"]})");
    WorldOptions options;
    options.dataDir = data.path();
    world = std::make_unique<World>(std::move(options));
    world->AddSceneLoadedListener([this](const std::string& name) { loaded.push_back(name); });
    world->LoadScene("First");
  }
  std::string Root() const { return world->roots().empty() ? "" : world->roots().front()->name; }

  TempDataDir data;
  std::unique_ptr<World> world;
  std::vector<std::string> loaded;
};

TEST_F(SceneLoadTest, ALoadReadsAtTheNextBoundaryAndSwitchesAtTheOneAfterWhenActivationIsAllowed) {
  auto load = world->LoadSceneAsync("Second");
  EXPECT_EQ(load->progress(), 0);
  EXPECT_EQ(Root(), "FirstThing");  // nothing happens inside the asking frame
  world->Frame();
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);  // read; the old scene shows one more frame
  EXPECT_EQ(Root(), "FirstThing");
  world->Frame();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1);
  EXPECT_EQ(Root(), "SecondThing");
  EXPECT_EQ(world->sceneName(), "Second");
  EXPECT_THAT(loaded, ElementsAre("First", "Second"));
}

TEST_F(SceneLoadTest, HeldBackActivationWaitsAtNinetyPercentUntilAllowed) {
  auto load = world->LoadSceneAsync("Second");
  load->allowSceneActivation = false;
  world->Frames(30);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(Root(), "FirstThing");
  load->allowSceneActivation = true;
  EXPECT_EQ(Root(), "FirstThing");  // the switch waits for a frame boundary
  world->Frame();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(Root(), "SecondThing");
  EXPECT_THAT(loaded, ElementsAre("First", "Second"));
}

TEST_F(SceneLoadTest, ABuildPositionNamesTheSceneOfTheBuildList) {
  auto load = world->LoadSceneAsync(1);
  EXPECT_EQ(load->sceneName(), "Second");
  EXPECT_THROW(world->LoadSceneAsync(2), DataError);
  EXPECT_THROW(world->LoadSceneAsync(-1), DataError);
}

TEST_F(SceneLoadTest, LoadsAskedForTogetherFollowOneAnotherOneABoundary) {
  auto second = world->LoadSceneAsync("Second");
  auto first = world->LoadSceneAsync("First");
  world->Frames(2);
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(first->progress(), 0);
  world->Frames(2);
  EXPECT_TRUE(first->isDone());
  EXPECT_THAT(loaded, ElementsAre("First", "Second", "First"));
}

TEST_F(SceneLoadTest, ASceneThatCannotBeReadEndsItsLoadAndLeavesTheCurrentScene) {
  LogCapture log;
  auto broken = world->LoadSceneAsync("Broken");
  auto missing = world->LoadSceneAsync("Missing");
  world->Frame();
  EXPECT_TRUE(broken->isDone());
  EXPECT_TRUE(missing->isDone());
  EXPECT_NE(broken->error().find("NoSuchType"), std::string::npos) << broken->error();
  EXPECT_NE(missing->error().find("scenes/Missing.json"), std::string::npos) << missing->error();
  EXPECT_EQ(world->loadFailures(), 2);
  EXPECT_EQ(world->firstLoadFailure(), broken->error());
  EXPECT_EQ(Root(), "FirstThing");
  EXPECT_THAT(loaded, ElementsAre("First"));
}

// Notes each picture drawn in the probe journal.
class DrawNotes : public WorldSystem {
 public:
  void Render() override { Probe::Note("Render"); }
};

TEST_F(SceneLoadTest, ASceneSwitchedInAtAFrameBoundaryHasStartedWhenItIsFirstDrawn) {
  ComponentRegistry::Global().Add<Probe>("CoreTestProbe");
  data.Write(
      "scenes/Probed.json",
      R"({"name": "Probed", "objects": [{"name": "Newcomer", "components": [{"type": "CoreTestProbe"}]}]})");
  DrawNotes draw;
  world->AddSystem(&draw);
  // Asked for from inside a frame (a button's action), and spread over frames (a loading screen).
  for (const bool async : {false, true}) {
    SCOPED_TRACE(async ? "LoadSceneAsync" : "LoadScene inside a frame");
    world->LoadScene("First");
    ProbeJournal journal;
    if (async) {
      world->LoadSceneAsync("Probed");
      world->Frame();  // reads the data
    } else {
      Probe* asker = AddProbe(world->CreateGameObject("Asker"), [this](Probe& p) {
        p.onUpdate = [this](Probe&) { world->LoadScene("Probed"); };
      });
      (void)asker;
    }
    journal.Clear();
    world->Frame();
    EXPECT_EQ(Root(), "Newcomer");
    EXPECT_THAT(journal.Except("Asker"),
                ElementsAre("Newcomer.Awake", "Newcomer.OnEnable", "Newcomer.Start", "Render"));
    journal.Clear();
    world->Frame();
    // Started once; updated from the next frame (physics steps as the clock has them).
    EXPECT_THAT(journal.Except("FixedUpdate"), ElementsAre("Newcomer.Update", "Render"));
  }
  world->RemoveSystem(&draw);
}

TEST_F(SceneLoadTest, UnloadingUnusedAssetsKeepsWhatIsStillHeld) {
  auto held = world->assets().LoadTemplate("scenes/Second.json");  // First is cached by its load only
  ASSERT_EQ(world->assets().cachedCount(), 2u);
  EXPECT_EQ(world->assets().UnloadUnusedAssets(), 1);
  EXPECT_EQ(world->assets().cachedCount(), 1u);
  EXPECT_EQ(world->assets().LoadTemplate("scenes/Second.json"), held);  // the same one, not read again
  world->LoadScene("First");  // read again when next asked for
  EXPECT_EQ(Root(), "FirstThing");
  EXPECT_EQ(world->assets().cachedCount(), 2u);
}

}  // namespace
}  // namespace engine::test
