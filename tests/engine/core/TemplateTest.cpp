// Scene data that loads: templates written to a temporary data folder become objects with the
// fields, poses and references the file gives, Awake sees them wired, bound actions reach their
// targets through a Button, and LoadScene swaps scenes while keeping what was marked to stay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/DataError.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"
#include "tests/engine/core/SceneDataTypes.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plants JSON in a fresh data folder, has a World turn it into live objects and checks their
// fields, references and lifecycle calls. Load joins writing, parsing and instantiating for tests
// that need a single copy; the scene tests go through LoadScene, and others take the steps one by
// one to look at what lies between them. What bound actions did is read back from the shared
// record behind Calls(), and the order of lifecycle calls from a ProbeJournal. The record outlives
// a test, so the fixture clears it each time.
class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() { RegisterSceneDataTypes(); }
  // The tests compare absolute values, such as one ping or a sum of 7, so a record left over from
  // an earlier test in the same process would make them fail.
  ~TemplateTest() override { Calls() = {}; }

  // The World is built straight in the caller's variable, with no copy or move. It is a local of
  // the test body, so it goes before the fixture's data folder is removed.
  World MakeWorld() {
    WorldOptions options;
    options.dataDir = data.path();
    return World(std::move(options));
  }
  GameObject* Load(World& world, const std::string& relPath, std::string_view json) {
    data.Write(relPath, json);
    // The template is held only by a temporary here, which lasts until Instantiate has returned.
    return world.Instantiate(*world.assets().LoadTemplate(relPath));
  }

  TempDataDir data;
};

// Settings comes first and refers to Goal and Gem further down, so its references can only be
// filled once the later objects exist. Moving it to the end would take away what the Awake test
// checks.
constexpr std::string_view kLevel = R"({
  "name": "Level",
  "children": [
    { "id": "settings", "name": "Settings", "components": [ {
        "type": "CoreTestSettings", "count": 3, "speed": 2.5, "flag": true, "title": "Night <b>sky</b>",
        "offset": [1.5, -2], "target": "#goal", "gem": "#gem", "levels": [4, 8, 15],
        "path": ["#goal", null, "#gem"], "onDone": { "target": "#gem", "call": "Add", "arg": 7 } } ] },
    { "id": "goal", "name": "Goal" },
    { "id": "gem", "name": "Gem", "components": [ { "type": "CoreTestGem", "points": 42 } ] }
  ]
})";

TEST_F(TemplateTest, FieldsOfEveryKindTakeTheFilesValues) {
  World world = MakeWorld();
  GameObject* level = Load(world, "templates/level.json", kLevel);
  ASSERT_NE(level, nullptr);
  auto* s = level->FindChild("Settings")->GetComponent<Settings>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 3);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->title, "Night <b>sky</b>");
  EXPECT_EQ(s->offset, Vec2(1.5f, -2));
  EXPECT_THAT(s->levels, ElementsAre(4, 8, 15));
  EXPECT_EQ(s->target.get(), level->FindChild("Goal"));
  GameObject* gem = level->FindChild("Gem");
  EXPECT_EQ(s->gem.get(), gem->GetComponent<Gem>());
  // Stops the test on a wrong size, since the lines below index the list.
  ASSERT_EQ(s->path.size(), 3u);
  EXPECT_EQ(s->path[0].get(), level->FindChild("Goal"));
  EXPECT_FALSE(s->path[1]) << "null is an empty reference";
  EXPECT_EQ(s->path[2].get(), gem);
  EXPECT_EQ(gem->GetComponent<Gem>()->points, 42);
  ASSERT_TRUE(s->onDone.bound());
  // The argument 7 comes from the file, and the sum starts at 0 for each test, so 7 shows that Add
  // ran exactly once with it.
  s->onDone.Invoke();
  EXPECT_EQ(Calls().added, 7);
}

TEST_F(TemplateTest, AwakeSeesReferencesToObjectsLaterInTheFileAlreadyWired) {
  World world = MakeWorld();
  GameObject* level = Load(world, "templates/level.json", kLevel);
  auto* s = level->FindChild("Settings")->GetComponent<Settings>();
  // Settings notes this while Awake runs. Looking at the reference itself now would not show
  // whether it was already set at that moment.
  EXPECT_EQ(s->targetSeenInAwake, "Goal");
  EXPECT_EQ(s->gemPointsSeenInAwake, 42) << "the gem's own fields are set before any Awake";
}

TEST_F(TemplateTest, EachCopyReferencesItsOwnObjects) {
  World world = MakeWorld();
  data.Write("templates/level.json", kLevel);
  auto level = world.assets().LoadTemplate("templates/level.json");
  EXPECT_EQ(world.assets().LoadTemplate("templates/level.json"), level) << "a file is checked once";
  GameObject* first = world.Instantiate(*level);
  GameObject* second = world.Instantiate(*level, first);  // a copy under the first one
  auto* s1 = first->FindChild("Settings")->GetComponent<Settings>();
  auto* s2 = second->FindChild("Settings")->GetComponent<Settings>();
  EXPECT_EQ(second->parent(), first);
  EXPECT_EQ(s1->target.get(), first->FindChild("Goal"));
  // Both copies come from one template with a single id "goal", so ids have to be resolved anew
  // for each copy. References resolved once in the template would make both copies point at the
  // same Goal.
  EXPECT_EQ(s2->target.get(), second->FindChild("Goal"));
  EXPECT_EQ(s2->gem->gameObject(), second->FindChild("Gem"));
  world.Destroy(second);
  EXPECT_EQ(s1->target.get(), first->FindChild("Goal")) << "the first copy's references are untouched";
}

TEST_F(TemplateTest, ObjectHeaderFieldsSetNameTagLayerActivityAndPose) {
  World world = MakeWorld();
  GameObject* root = Load(world, "templates/header.json", R"({
    "name": "Panel", "tag": "Obj", "layer": "UI", "position": [3, -1], "rotation": 45, "scale": 2,
    "children": [
      { "name": "Hidden", "layer": 4, "active": false, "scale": [1, 3],
        "components": [ { "type": "CoreTestSettings" } ] },
      { "components": [] }
    ]
  })");
  EXPECT_EQ(root->name, "Panel");
  EXPECT_EQ(root->tag, "Obj");
  EXPECT_EQ(root->layer, Layers::NameToLayer("UI"));
  EXPECT_EQ(root->transform.localPosition, Vec2(3, -1));
  EXPECT_FLOAT_EQ(root->transform.localRotation, 45);
  // A single number scales both axes, so 2 becomes (2, 2), while the pair [1, 3] on the hidden
  // child is taken axis by axis.
  EXPECT_EQ(root->transform.localScale, Vec2(2, 2));
  GameObject* hidden = root->FindChild("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->layer, 4);
  EXPECT_EQ(hidden->tag, "Untagged");
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(hidden->transform.localScale, Vec2(1, 3));
  EXPECT_EQ(hidden->GetComponent<Settings>()->targetSeenInAwake, "(not awake)") << "inactive: Awake waits";
  hidden->SetActive(true);
  // Awake has now run, and it found no target because the file gives none. The text therefore
  // changes from "(not awake)" to "(empty)".
  EXPECT_EQ(hidden->GetComponent<Settings>()->targetSeenInAwake, "(empty)");
  EXPECT_NE(root->FindChild("GameObject"), nullptr) << "the default name";
}

TEST_F(TemplateTest, AComponentWrittenDisabledAwakesButWaitsForItsEnable) {
  ComponentRegistry::Global().Add<Probe>("CoreTestProbe");
  // Declared before the world and so destroyed after it: a line that a probe writes while the
  // world is torn down still finds its journal.
  ProbeJournal journal;
  World world = MakeWorld();
  GameObject* root = Load(world, "templates/disabled.json", R"({
    "name": "Blink", "components": [ { "type": "CoreTestProbe", "enabled": false } ] })");
  auto* probe = root->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->enabled());
  world.Frame();
  EXPECT_THAT(journal.lines, ElementsAre("Blink.Awake"));
  probe->SetEnabled(true);
  world.Frame();
  // The journal is read only after the frame, so this fixes the order of the calls but not whether
  // OnEnable came from SetEnabled itself or from the frame.
  EXPECT_THAT(journal.lines, ElementsAre("Blink.Awake", "Blink.OnEnable", "Blink.Start", "Blink.Update"));
  // The number 0 does not pass for false: the field takes a JSON true or false only, and the load
  // throws.
  data.Write("templates/bad.json", R"({ "name": "Bad", "components": [ { "type": "CoreTestProbe", "enabled": 0 } ] })");
  EXPECT_THROW(world.assets().LoadTemplate("templates/bad.json"), DataError);
}

// The scene has no "name" of its own, so it goes by the name it was asked for: LoadScene("menu")
// reads scenes/menu.json and sceneName() is then "menu".
constexpr std::string_view kMenu = R"({
  "objects": [
    { "id": "play", "name": "PlayButton", "components": [ {
        "type": "Button", "onClick": [
          { "target": "#gem", "call": "Ping" },
          { "target": "#gem", "call": "Say", "arg": "hello" },
          { "target": "#gem", "call": "Add", "arg": 2 } ] } ] },
    { "id": "gem", "name": "Gem", "components": [ { "type": "CoreTestGem" } ] }
  ]
})";

TEST_F(TemplateTest, AButtonClickRunsItsBoundActionsInOrder) {
  World world = MakeWorld();
  data.Write("scenes/menu.json", kMenu);
  world.LoadScene("menu");
  auto* button = world.FindObjectOfType<Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->onClick.size(), 3u);
  EXPECT_EQ(button->onClick[1].call(), "Say");

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(Calls().pings, 1);
  EXPECT_THAT(Calls().said, ElementsAre("Gem: hello"));
  EXPECT_EQ(Calls().added, 2);

  button->interactable = false;
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(Calls().pings, 1) << "not interactable: nothing runs";
  button->interactable = true;
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  button->SetEnabled(true);

  world.Destroy(world.FindObjectOfType<Gem>()->gameObject());
  // All three actions aim at the destroyed object, yet Click returns true: the result says that
  // the button took the click, not that an action ran.
  EXPECT_TRUE(button->Click()) << "a gone target is skipped, not a crash";
  EXPECT_EQ(Calls().pings, 1);
}

TEST_F(TemplateTest, LoadSceneKeepsObjectsMarkedToStayAndReplacesTheRest) {
  ProbeJournal journal;
  World world = MakeWorld();
  data.Write("scenes/menu.json", kMenu);
  data.Write("scenes/game.json",
             R"({ "name": "game", "objects": [ { "name": "Board" }, { "name": "Hud" } ] })");
  world.LoadScene("menu");
  EXPECT_EQ(world.sceneName(), "menu");
  // A Ref rather than a plain pointer, because it turns empty when its object is destroyed and can
  // still be tested after the switch.
  Ref<GameObject> play = world.roots()[0].get();
  GameObject* music = world.CreateGameObject("Music");
  GameObject* track = world.CreateGameObject("Track", music);
  AddProbe(track);
  world.DontDestroyOnLoad(track);  // marks its root

  world.LoadScene("game");

  EXPECT_EQ(world.sceneName(), "game");
  EXPECT_FALSE(play);
  std::vector<std::string> names;
  for (auto& r : world.roots()) names.push_back(r->name);
  // The kept root comes first, followed by the new scene's objects in file order.
  EXPECT_THAT(names, ElementsAre("Music", "Board", "Hud"));
  // Comparing pointers shows that the very same Track survived, not a new one of that name.
  EXPECT_EQ(music->FindChild("Track"), track);
  EXPECT_EQ(journal.Count("Track.OnDestroy"), 0);
}

TEST_F(TemplateTest, LoadSceneWithBadDataLeavesTheCurrentSceneAsItIs) {
  World world = MakeWorld();
  data.Write("scenes/menu.json", kMenu);
  data.Write("scenes/broken.json",
             R"({ "objects": [ { "name": "X", "components": [ { "type": "Nope" } ] } ] })");
  world.LoadScene("menu");
  EXPECT_THROW(world.LoadScene("broken"), DataError);
  EXPECT_THROW(world.LoadScene("absent"), DataError);
  EXPECT_EQ(world.sceneName(), "menu");
  // PlayButton and Gem are both still there, so the new data has to be read and checked before
  // anything of the old scene is removed.
  EXPECT_EQ(world.roots().size(), 2u);
  EXPECT_NE(world.FindObjectOfType<Button>(), nullptr);
}

TEST_F(TemplateTest, LoadSceneDuringAFrameHappensAtItsEnd) {
  ProbeJournal journal;
  World world = MakeWorld();
  data.Write("scenes/menu.json", kMenu);
  data.Write("scenes/game.json", R"({ "objects": [ { "name": "Board" } ] })");
  world.LoadScene("menu");
  Ref<GameObject> loader = world.CreateGameObject("Loader");
  bool menuStillThere = false;
  AddProbe(loader.get(), [&](Probe& p) {
    p.onUpdate = [&](Probe&) {
      // Limits the request to frames in which the menu is the current scene, so an Update after
      // the switch would not ask again.
      if (world.sceneName() != "menu") return;
      world.LoadScene("game");
      // Looked up right after the request, inside the same Update: an immediate switch would
      // already have removed the Button.
      menuStillThere = world.FindObjectOfType<Button>() != nullptr;
    };
  });
  world.Frame();
  EXPECT_TRUE(menuStillThere);
  EXPECT_EQ(world.sceneName(), "game");
  // The loader was not marked to stay, so the scene it asked for replaces it too.
  EXPECT_FALSE(loader);
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0]->name, "Board");
}

// A Ref<Gem> to an object holding a BigGem (a Gem, as GetComponent<Gem> finds at run time) is good data.
TEST_F(TemplateTest, AReferenceTypedByABaseClassAcceptsADerivedComponent) {
  World world = MakeWorld();
  GameObject* root = Load(world, "templates/derived.json", R"({
    "name": "Root", "components": [ { "type": "CoreTestSettings", "gem": "#big" } ],
    "children": [
      { "id": "big", "name": "Big", "components": [ { "type": "CoreTestBigGem", "points": 9 } ] } ]
  })");
  // The target holds only the derived component, so matching on the exact type would refuse this
  // file as having no component of the referenced type.
  EXPECT_EQ(root->GetComponent<Settings>()->gem->points, 9);
}

TEST_F(TemplateTest, ADataFolderGivenWithATrailingSlashStillResolves) {
  WorldOptions options;
  // A std::filesystem path ending in a slash has an extra, empty last element, so it does not
  // compare equal to the same folder without the slash. Checks that a file lies inside the data
  // folder must allow for that.
  options.dataDir = data.path().string() + "/";
  World world(std::move(options));
  data.Write("templates/plain.json", R"({ "name": "Plain" })");
  EXPECT_TRUE(world.assets().Exists("templates/plain.json"));
  EXPECT_EQ(world.Instantiate(*world.assets().LoadTemplate("templates/plain.json"))->name, "Plain");
}

}  // namespace
}  // namespace engine::test
