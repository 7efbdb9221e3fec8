// The order of a component's hooks: Awake and OnEnable when it is created on an active object (or
// when its object first becomes active), Start once before its first Update, Update every frame in
// creation order while active and enabled, OnDisable when deactivated or disabled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test builds a small scene, attaches probes that write a line such as "Hero.Awake" to a
// shared journal, and compares whole lists of lines, so a missing, extra or misplaced hook fails
// it. The fixture's tests change the scene between frames and run them through FrameLines. The
// InFrameChange cases instead arm a change that one component's Update makes to another object,
// which shows how the result depends on whether the walk has passed that object. The last test
// pins the clock so that fixed steps can be compared line by line too.
class LifecycleTest : public ::testing::Test {
 protected:
  // What a frame did, without the fixed steps (their count per frame depends on the clock).
  std::vector<std::string> FrameLines() {
    // Lines written between frames, for example by AddProbe or SetActive, are dropped here. A test
    // that wants to check them must read journal.lines before it calls FrameLines.
    journal.Clear();
    world.Frame();
    return journal.Except("FixedUpdate");
  }
  // Declared before world and so destroyed after it: hooks that run while the world is torn down
  // still have a journal to write to.
  ProbeJournal journal;
  World world;
};

TEST_F(LifecycleTest, ACreatedComponentAwakesAtOnceThenStartsBeforeItsFirstUpdate) {
  GameObject* hero = world.CreateGameObject("Hero");
  AddProbe(hero);
  EXPECT_THAT(journal.lines, ElementsAre("Hero.Awake", "Hero.OnEnable")) << "before any frame";
  EXPECT_THAT(FrameLines(), ElementsAre("Hero.Start", "Hero.Update"));
  EXPECT_THAT(FrameLines(), ElementsAre("Hero.Update")) << "Start runs once";
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderOfTheComponents) {
  GameObject* b = world.CreateGameObject("B");
  GameObject* a = world.CreateGameObject("A");
  AddProbe(b);
  // The order under test is that of the components. A exists before Child, yet Child's probe is
  // added before A's and so runs first.
  GameObject* child = world.CreateGameObject("Child", a);  // created under a later root, added first
  AddProbe(child);
  AddProbe(a);
  AddProbe(b);  // a second component on the first object comes last
  // The Starts form a pass of their own: all four come before the first Update, not in Start and
  // Update pairs for each component.
  EXPECT_THAT(FrameLines(), ElementsAre("B.Start", "Child.Start", "A.Start", "B.Start",  //
                                        "B.Update", "Child.Update", "A.Update", "B.Update"));
  EXPECT_THAT(FrameLines(), ElementsAre("B.Update", "Child.Update", "A.Update", "B.Update"));
}

TEST_F(LifecycleTest, AnInactiveObjectWaitsForActivationToAwakeAndGetsNoUpdate) {
  GameObject* parent = world.CreateGameObject("Parent");
  // Deactivated before any probe is added. On an active object AddProbe would write Awake and
  // OnEnable at once, and the empty journal expected below would fail.
  parent->SetActive(false);
  GameObject* sleeper = world.CreateGameObject("Sleeper");
  sleeper->SetActive(false);
  AddProbe(sleeper);
  AddProbe(world.CreateGameObject("Child", parent));  // active itself, inactive through its parent
  world.Frames(3);
  EXPECT_THAT(journal.lines, IsEmpty());

  sleeper->SetActive(true);
  parent->SetActive(true);
  EXPECT_THAT(journal.lines,
              ElementsAre("Sleeper.Awake", "Sleeper.OnEnable", "Child.Awake", "Child.OnEnable"));
  EXPECT_THAT(FrameLines(), ElementsAre("Sleeper.Start", "Child.Start", "Sleeper.Update", "Child.Update"));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationDoesNotAwakeOrStartAgain) {
  GameObject* parent = world.CreateGameObject("Parent");
  GameObject* child = world.CreateGameObject("Child", parent);
  GameObject* off = world.CreateGameObject("Off", parent);
  AddProbe(parent);
  AddProbe(child);
  // Switched off before its probe is added, so that probe never wakes and adds no line when the
  // parent is toggled.
  off->SetActive(false);
  AddProbe(off);
  // Lets Parent and Child run their Start now, so that a Start seen after the reactivation could
  // only be a second one.
  world.Frame();
  journal.Clear();

  parent->SetActive(false);
  EXPECT_THAT(journal.lines, ElementsAre("Parent.OnDisable", "Child.OnDisable"))
      << "an object inactive already gets no second OnDisable";
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_THAT(FrameLines(), IsEmpty());

  journal.Clear();
  parent->SetActive(true);
  EXPECT_THAT(journal.lines, ElementsAre("Parent.OnEnable", "Child.OnEnable"));
  EXPECT_FALSE(off->activeInHierarchy()) << "its own flag still holds it off";
  EXPECT_THAT(FrameLines(), ElementsAre("Parent.Update", "Child.Update"));
}

TEST_F(LifecycleTest, ADisabledComponentGetsNoUpdateAndPairsItsEnableHooks) {
  GameObject* box = world.CreateGameObject("Box");
  Probe* probe = AddProbe(box);
  world.Frame();
  journal.Clear();
  probe->SetEnabled(false);
  // Disabling twice changes nothing the second time, so a single OnDisable is expected.
  probe->SetEnabled(false);
  EXPECT_THAT(journal.lines, ElementsAre("Box.OnDisable"));
  EXPECT_THAT(FrameLines(), IsEmpty());
  // FrameLines has just cleared the journal, so the empty check below covers exactly this off and
  // on of the object.
  box->SetActive(false);
  box->SetActive(true);
  EXPECT_THAT(journal.lines, IsEmpty()) << "a disabled component sees no activation hooks";
  probe->SetEnabled(true);
  EXPECT_THAT(journal.lines, ElementsAre("Box.OnEnable"));
  EXPECT_THAT(FrameLines(), ElementsAre("Box.Update"));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsOnTheNextFrame) {
  GameObject* spawner = world.CreateGameObject("Spawner");
  // The spawn happens inside Spawner's Start. Awake and OnEnable run at once within that call, but
  // the new probe joins neither the Start pass under way nor the Update pass after it.
  AddProbe(spawner,
           [&](Probe& p) { p.onStart = [&](Probe&) { AddProbe(world.CreateGameObject("Spawned")); }; });
  EXPECT_THAT(FrameLines(),
              ElementsAre("Spawner.Start", "Spawned.Awake", "Spawned.OnEnable", "Spawner.Update"));
  EXPECT_THAT(FrameLines(), ElementsAre("Spawned.Start", "Spawner.Update", "Spawned.Update"));
}

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  AddProbe(world.CreateGameObject("Faulty"),
           [](Probe& p) { p.onUpdate = [](Probe&) { throw std::runtime_error("boom"); }; });
  AddProbe(world.CreateGameObject("After"));
  // The probe writes its line before it calls the test's callback, so "Faulty.Update" appears
  // although the callback throws.
  EXPECT_THAT(FrameLines(), ElementsAre("Faulty.Start", "After.Start", "Faulty.Update", "After.Update"));
  EXPECT_THAT(FrameLines(), ElementsAre("Faulty.Update", "After.Update"));
  // One message for each of the two frames: throwing does not disable the component, which is
  // called again in the next frame.
  EXPECT_EQ(log.Count("Update of 'Faulty' failed: boom"), 2);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectRunsTheActivationHooks) {
  GameObject* shelf = world.CreateGameObject("Shelf");
  shelf->SetActive(false);
  GameObject* item = world.CreateGameObject("Item");
  AddProbe(item);
  journal.Clear();
  // Item's own flag stays true. What changes is its state in the hierarchy, and that alone is
  // enough to run OnDisable.
  item->SetParent(shelf);
  EXPECT_THAT(journal.lines, ElementsAre("Item.OnDisable"));
  EXPECT_TRUE(item->activeSelf());
  item->SetParent(nullptr);
  // The journal was not cleared in between, so both lines show. There is no second Awake, because
  // Item woke when its probe was added.
  EXPECT_THAT(journal.lines, ElementsAre("Item.OnDisable", "Item.OnEnable"));
  EXPECT_EQ(world.roots().back().get(), item);
}

// The frame walks only the components that have work in each phase; these are the changes that move
// a component onto or off that work while a frame runs, each with the lines of the frames after it.
struct InFrameChange {
  const char* name;
  // Builds the scene (objects A and B, created in that order) and arms the change for frame 2.
  std::function<void(World&, bool& armed)> setUp;
  // One inner list for each frame after arming. Where setUp runs a frame itself, these are one
  // frame further on.
  std::vector<std::vector<std::string>> frames;  // frames 2, 3, … without the fixed steps
};

class InFrameChangeTest : public ::testing::TestWithParam<InFrameChange> {};

// A component without per-frame work of its own: the walks drop it after its first call.
class Quiet : public Component {
 protected:
  // Uses a word of its own so that its line can be told from the Start of a Probe on the same
  // object.
  void Start() override { Probe::Note(gameObject()->name + ".QuietStart"); }
};

TEST_P(InFrameChangeTest, TakesEffectWhereTheWalkOverAllComponentsWould) {
  ProbeJournal journal;
  World world;
  // The hooks that setUp installs keep a reference to this flag, so it has to live here and not
  // among the locals of setUp, which are gone by the time a frame runs.
  bool armed = false;
  GetParam().setUp(world, armed);
  world.Frame();  // everything started
  armed = true;
  for (const auto& expected : GetParam().frames) {
    journal.Clear();
    world.Frame();
    EXPECT_EQ(journal.Except("FixedUpdate"), expected) << "frame " << world.clock().frameCount();
  }
}

// A's Update changes B (whose components come after A's, so ahead of the walk) or B's changes A (behind it).
void OnUpdateOf(GameObject* actor, bool& armed, std::function<void()> change) {
  // The change is captured by value because the hook runs long after this function has returned;
  // armed is captured by reference so that the test can set it later.
  AddProbe(actor, [&armed, change](Probe& p) {
    p.onUpdate = [&armed, change](Probe&) {
      // The flag is cleared before the change runs, so the change happens in the first armed frame
      // only and the later frames show its lasting effect.
      if (std::exchange(armed, false)) change();
    };
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InFrameChangeTest,
    ::testing::Values(
        InFrameChange{"ReactivatedAheadOfTheWalkUpdatesThatFrame",
                      [](World& w, bool& armed) {
                        GameObject* a = w.CreateGameObject("A");
                        GameObject* b = w.CreateGameObject("B");
                        OnUpdateOf(a, armed, [b] { b->SetActive(true); });
                        AddProbe(b);
                        // Both probes start here. Without this frame B would still owe its Start
                        // when A reactivates it, and could not update in that same frame.
                        w.Frame();
                        b->SetActive(false);
                      },
                      {{"A.Update", "B.OnEnable", "B.Update"}, {"A.Update", "B.Update"}}},
        InFrameChange{"ReactivatedBehindTheWalkUpdatesFromTheNextFrame",
                      [](World& w, bool& armed) {
                        GameObject* a = w.CreateGameObject("A");
                        GameObject* b = w.CreateGameObject("B");
                        AddProbe(a);
                        // B is the actor here. When its Update reactivates A, the walk has already
                        // passed A, which gets OnEnable at once but its Update only in the next
                        // frame, again ahead of B.
                        OnUpdateOf(b, armed, [a] { a->SetActive(true); });
                        w.Frame();
                        a->SetActive(false);
                      },
                      {{"B.Update", "A.OnEnable"}, {"A.Update", "B.Update"}}},
        InFrameChange{"DisabledAheadOfTheWalkMissesThatFramesUpdate",
                      [](World& w, bool& armed) {
                        GameObject* a = w.CreateGameObject("A");
                        GameObject* b = w.CreateGameObject("B");
                        OnUpdateOf(a, armed, [b] { b->GetComponent<Probe>()->SetEnabled(false); });
                        AddProbe(b);
                      },
                      {{"A.Update", "B.OnDisable"}, {"A.Update"}}},
        InFrameChange{"ActivatedForTheFirstTimeStartsOnTheNextFrame",
                      [](World& w, bool& armed) {
                        GameObject* a = w.CreateGameObject("A");
                        GameObject* b = w.CreateGameObject("B");
                        // Keeps B's probe asleep until A's Update wakes it. That frame's Start
                        // pass is over by then, so Start, and with it the first Update, comes one
                        // frame later.
                        b->SetActive(false);
                        OnUpdateOf(a, armed, [b] { b->SetActive(true); });
                        AddProbe(b);
                      },
                      {{"A.Update", "B.Awake", "B.OnEnable"}, {"B.Start", "A.Update", "B.Update"}}},
        InFrameChange{"AStartThatHidesItsObjectGetsNoUpdateUntilShownAgain",
                      [](World& w, bool& armed) {
                        GameObject* a = w.CreateGameObject("A");
                        GameObject* b = w.CreateGameObject("B");
                        b->SetActive(false);
                        OnUpdateOf(a, armed, [b] { b->SetActive(true); });
                        AddProbe(b, [](Probe& p) {
                          // B's Start runs in the unarmed frame and hides B before its Update. In
                          // the armed frame A shows it again, and since Start is already done, B
                          // updates in that same frame.
                          p.onStart = [](Probe& self) { self.gameObject()->SetActive(false); };
                        });
                        w.Frame();
                        b->SetActive(true);  // Awake, OnEnable; its Start, in the next frame, hides it
                      },
                      {{"A.Update", "B.OnEnable", "B.Update"}, {"A.Update", "B.Update"}}},
        InFrameChange{"AQuietComponentStartsOnceAndLeavesTheOthersInOrder",
                      [](World& w, bool& armed) {
                        GameObject* a = w.CreateGameObject("A");
                        GameObject* b = w.CreateGameObject("B");
                        b->SetActive(false);
                        OnUpdateOf(a, armed, [b] { b->SetActive(true); });
                        // Added before the probe, so its Start comes first. The frame after that
                        // checks that dropping it from the walk leaves A and B updating in order.
                        b->AddComponent<Quiet>();
                        AddProbe(b);
                      },
                      {{"A.Update", "B.Awake", "B.OnEnable"}, {"B.QuietStart", "B.Start", "A.Update", "B.Update"},
                       {"A.Update", "B.Update"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedUpdateWalkTest, FollowsDisablingAndEnablingAndReachesComponentsAddedDuringAStep) {
  ProbeJournal journal;
  WorldOptions options;
  // With a fixed number of steps the FixedUpdate lines are predictable, so this test compares the
  // full journal instead of filtering them out.
  options.clock = std::make_unique<ManualClock>(0.02);  // one fixed step a frame
  World world(std::move(options));
  bool spawn = true;
  Probe* spawner = AddProbe(world.CreateGameObject("Spawner"), [&](Probe& p) {
    p.onFixedUpdate = [&](Probe&) {
      if (std::exchange(spawn, false)) AddProbe(world.CreateGameObject("Spawned"));
    };
  });
  // Within a frame the fixed step comes before the Start pass, so a component that has not started
  // yet is skipped by the step.
  world.Frame();  // Spawner starts: no step of its own yet
  journal.Clear();
  world.Frame();
  // The spawn happens in the step, ahead of the Start pass, so Start and Update follow in the same
  // frame. A component spawned from a Start or an Update waits a frame for both.
  EXPECT_THAT(journal.lines, ElementsAre("Spawner.FixedUpdate", "Spawned.Awake", "Spawned.OnEnable", "Spawned.Start",
                                         "Spawner.Update", "Spawned.Update"))
      << "added during a step: started in the same frame, stepped from the next";
  journal.Clear();
  spawner->SetEnabled(false);
  world.Frame();
  EXPECT_THAT(journal.lines, ElementsAre("Spawner.OnDisable", "Spawned.FixedUpdate", "Spawned.Update"));
  journal.Clear();
  spawner->SetEnabled(true);
  world.Frame();
  // Enabled again, Spawner returns to its place by creation, ahead of Spawned, in both the step
  // and the Update walk.
  EXPECT_THAT(journal.lines, ElementsAre("Spawner.OnEnable", "Spawner.FixedUpdate", "Spawned.FixedUpdate",
                                         "Spawner.Update", "Spawned.Update"));
}

}  // namespace
}  // namespace engine::test
