// How scene objects die: Ref<T> handles read as empty once their object is deleted, Destroy waits for
// the end of a frame (and is immediate outside one), takes the children along, runs OnDisable and
// OnDestroy once, and a World torn down leaves nothing alive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class ObjectLifetimeTest : public ::testing::Test {
 protected:
  ProbeJournal journal;
  World world;
};

TEST_F(ObjectLifetimeTest, RefsReadEmptyOnceTheirObjectIsDeleted) {
  GameObject* box = world.CreateGameObject("Box");
  Probe* probe = AddProbe(box);
  Ref<GameObject> boxRef = box;
  Ref<Probe> probeRef = probe;
  Ref<Component> asComponent = probeRef;
  ASSERT_EQ(boxRef.get(), box);
  ASSERT_EQ(asComponent.get(), probe);
  ASSERT_TRUE(probeRef.alive());

  world.Destroy(box);

  EXPECT_EQ(boxRef.get(), nullptr);
  EXPECT_FALSE(boxRef);
  EXPECT_FALSE(probeRef.alive());
  EXPECT_EQ(probeRef.get(), nullptr);
  EXPECT_EQ(asComponent.get(), nullptr);
  EXPECT_TRUE(boxRef == nullptr);
  EXPECT_FALSE(Ref<GameObject>());  // never set reads empty too
}

TEST_F(ObjectLifetimeTest, DestroyInsideAFrameWaitsForTheEndOfThatFrame) {
  GameObject* doomed = world.CreateGameObject("Doomed");
  AddProbe(doomed);
  Ref<GameObject> doomedRef = doomed;
  bool armed = false, seenDuringFrame = false, aliveDuringFrame = true;
  // The killer is created after the doomed object, so the doomed one has already updated this frame.
  AddProbe(world.CreateGameObject("Killer"), [&](Probe& p) {
    p.onUpdate = [&](Probe&) {
      if (!armed || !doomedRef) return;
      world.Destroy(doomedRef.get());
      seenDuringFrame = doomedRef.get() != nullptr;
      aliveDuringFrame = doomedRef.alive();
      Probe::Note("destroy requested");
    };
  });
  world.Frame();  // first frame: Start and Update for both
  journal.Clear();
  armed = true;

  world.Frame();

  EXPECT_TRUE(seenDuringFrame) << "the object must still exist until the end of the frame";
  EXPECT_FALSE(aliveDuringFrame) << "but it already reads as being destroyed";
  EXPECT_EQ(doomedRef.get(), nullptr);
  EXPECT_THAT(journal.Except("FixedUpdate"),
              ElementsAre("Doomed.Update", "Killer.Update", "destroy requested", "Doomed.OnDisable",
                          "Doomed.OnDestroy"));
  world.Frame();
  EXPECT_EQ(journal.Count("Doomed.Update"), 1) << "a destroyed object gets no more updates";
}

TEST_F(ObjectLifetimeTest, AnObjectDestroyedEarlierInTheFrameGetsNoUpdateThatFrame) {
  Ref<GameObject> later;
  AddProbe(world.CreateGameObject("Killer"),
           [&](Probe& p) { p.onUpdate = [&](Probe&) { world.Destroy(later.get()); }; });
  later = world.CreateGameObject("Later");
  AddProbe(later.get());
  world.Frame();
  EXPECT_EQ(journal.Count("Later.Start"), 1);
  EXPECT_EQ(journal.Count("Later.Update"), 0);
  EXPECT_EQ(journal.Count("Later.OnDestroy"), 1);
  EXPECT_FALSE(later);
}

TEST_F(ObjectLifetimeTest, DestroyOutsideAFrameIsImmediate) {
  GameObject* box = world.CreateGameObject("Box");
  AddProbe(box);
  Ref<GameObject> ref = box;
  journal.Clear();
  world.Destroy(box);
  EXPECT_FALSE(ref);
  EXPECT_THAT(journal.lines, ElementsAre("Box.OnDisable", "Box.OnDestroy"));
  EXPECT_THAT(world.roots(), IsEmpty());
}

TEST_F(ObjectLifetimeTest, DestroyingAParentDestroysItsWholeSubtree) {
  GameObject* parent = world.CreateGameObject("Parent");
  GameObject* child = world.CreateGameObject("Child", parent);
  GameObject* grandchild = world.CreateGameObject("Grandchild", child);
  GameObject* bystander = world.CreateGameObject("Bystander");
  for (GameObject* o : {parent, child, grandchild, bystander}) AddProbe(o);
  Ref<GameObject> childRef = child, grandchildRef = grandchild;
  Ref<Probe> grandchildProbe = grandchild->GetComponent<Probe>();
  journal.Clear();

  world.Destroy(parent);

  EXPECT_FALSE(childRef);
  EXPECT_FALSE(grandchildRef);
  EXPECT_FALSE(grandchildProbe);
  EXPECT_THAT(journal.With("OnDestroy"),
              UnorderedElementsAre("Parent.OnDestroy", "Child.OnDestroy", "Grandchild.OnDestroy"));
  EXPECT_THAT(journal.With("OnDisable"),
              UnorderedElementsAre("Parent.OnDisable", "Child.OnDisable", "Grandchild.OnDisable"));
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0].get(), bystander);
  world.Frame();
  EXPECT_EQ(journal.Count("Bystander.Update"), 1);
}

TEST_F(ObjectLifetimeTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
  GameObject* box = world.CreateGameObject("Box");
  Probe* first = AddProbe(box);
  Probe* second = AddProbe(box);
  Ref<Probe> firstRef = first;
  world.Frame();
  first->onUpdate = [&](Probe& self) { world.Destroy(&self); };
  journal.Clear();

  world.Frame();

  EXPECT_FALSE(firstRef);
  EXPECT_EQ(box->components().size(), 1u);
  EXPECT_EQ(box->GetComponent<Probe>(), second);
  EXPECT_THAT(journal.Except("FixedUpdate"),
              ElementsAre("Box.Update", "Box.Update", "Box.OnDisable", "Box.OnDestroy"));
}

// Every way of asking twice must end in one OnDestroy per component and no crash.
struct TwiceCase {
  const char* name;
  bool inFrame;
  bool componentSecond;  // the second request names the component rather than the object
  friend void PrintTo(const TwiceCase& c, std::ostream* os) { *os << c.name; }
};
// The second request goes through a handle, as game code holds them: outside a frame the first
// request has already deleted the object, so the handle reads empty.

class DestroyTwiceTest : public ObjectLifetimeTest, public ::testing::WithParamInterface<TwiceCase> {};

TEST_P(DestroyTwiceTest, IsHarmless) {
  GameObject* box = world.CreateGameObject("Box");
  Ref<Probe> probe = AddProbe(box);
  Ref<GameObject> ref = box;
  auto destroyTwice = [&] {
    world.Destroy(ref.get());
    if (GetParam().componentSecond)
      world.Destroy(probe.get());
    else
      world.Destroy(ref.get());
  };
  if (GetParam().inFrame) {
    AddProbe(world.CreateGameObject("Killer"), [&](Probe& p) {
      p.onUpdate = [&](Probe&) {
        if (ref) destroyTwice();
      };
    });
    world.Frame();
  } else {
    destroyTwice();
  }
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal.Count("Box.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("Box.OnDisable"), 1);
  world.Frame();
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyTwiceTest,
                         ::testing::Values(TwiceCase{"ObjectTwiceInFrame", true, false},
                                           TwiceCase{"ObjectThenComponentInFrame", true, true},
                                           TwiceCase{"ObjectTwiceOutsideFrame", false, false},
                                           TwiceCase{"ObjectThenComponentOutsideFrame", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectLifetimeTest, DestructionRequestedByOnDestroyIsCarriedOutInTheSameFrame) {
  Ref<GameObject> popup = world.CreateGameObject("Popup");
  AddProbe(popup.get());
  Ref<GameObject> panel = world.CreateGameObject("Panel");
  AddProbe(panel.get(), [&](Probe& p) { p.onDestroy = [&](Probe&) { world.Destroy(popup.get()); }; });
  AddProbe(world.CreateGameObject("Killer"), [&](Probe& p) {
    p.onUpdate = [&](Probe&) {
      if (panel) world.Destroy(panel.get());
    };
  });
  world.Frame();
  EXPECT_FALSE(popup) << "what OnDestroy destroys goes at the same end of frame";
  EXPECT_EQ(journal.Count("Popup.OnDestroy"), 1);
}

TEST_F(ObjectLifetimeTest, AChildWhoseOnDestroyDestroysItsParentOutsideAFrame) {
  // Tools and tests destroy outside frames; a hook asking for more must not re-enter the teardown.
  GameObject* parent = world.CreateGameObject("Parent");
  GameObject* child = world.CreateGameObject("Child", parent);
  AddProbe(parent);
  AddProbe(child, [&](Probe& p) { p.onDestroy = [&, parent](Probe&) { world.Destroy(parent); }; });
  Ref<GameObject> parentRef = parent;

  world.Destroy(child);

  EXPECT_FALSE(parentRef);
  EXPECT_EQ(journal.Count("Child.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("Parent.OnDestroy"), 1);
  EXPECT_THAT(world.roots(), IsEmpty());
}

TEST_F(ObjectLifetimeTest, AnObjectWhoseWakingDestroysItOutsideAFrameGoesOnceItsHooksHaveRun) {
  // A second single instance activated by a tool removes itself in its Awake.
  GameObject* copy = world.CreateGameObject("Copy");
  copy->SetActive(false);
  AddProbe(copy, [&](Probe& p) { p.onAwake = [&, copy](Probe&) { world.Destroy(copy); }; });
  AddProbe(copy);
  Ref<GameObject> ref = copy;

  copy->SetActive(true);

  EXPECT_FALSE(ref);
  // The activation went on over an object still there (the second probe, already doomed, is skipped),
  // and the object went after it.
  EXPECT_EQ(journal.Count("Copy.Awake"), 1);
  EXPECT_EQ(journal.Count("Copy.OnDestroy"), 1);
  EXPECT_THAT(world.roots(), IsEmpty());
}

TEST(WorldTeardownTest, LeavesNoLiveObjectAndRunsEveryHookOnce) {
  ProbeJournal journal;
  std::vector<Ref<GameObject>> objects;
  Ref<Probe> probe;
  RoutineHandle routine;
  {
    World world;
    GameObject* root = world.CreateGameObject("Root");
    GameObject* child = world.CreateGameObject("Child", root);
    GameObject* asleep = world.CreateGameObject("Asleep");
    asleep->SetActive(false);
    for (GameObject* o : {root, child, asleep}) AddProbe(o);
    probe = child->GetComponent<Probe>();
    routine = probe->StartCoroutine([]() -> Routine {
      for (;;) co_await NextFrame();
    }());
    objects = {root, child, asleep};
    world.Frames(2);
    ASSERT_TRUE(routine.running());
    journal.Clear();
  }
  EXPECT_EQ(World::Current(), nullptr);
  for (auto& o : objects) EXPECT_FALSE(o);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(routine.running());
  routine.Stop();  // harmless after the scheduler is gone
  EXPECT_THAT(journal.With("OnDestroy"), UnorderedElementsAre("Root.OnDestroy", "Child.OnDestroy"))
      << "a component that never woke gets no OnDestroy";
  EXPECT_EQ(journal.Count("Asleep.OnDisable"), 0);
  World next;  // a new world may be created once the old one is gone
  EXPECT_EQ(World::Current(), &next);
}

// Hooks run by the teardown itself may still destroy or create objects; none may be lost or visited twice.
struct TeardownCase {
  const char* name;
  bool destroysOther, createsOne;
  friend void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.name; }
};

class TeardownHookTest : public ::testing::TestWithParam<TeardownCase> {};

TEST_P(TeardownHookTest, LeavesNothingBehind) {
  ProbeJournal journal;
  Ref<GameObject> other, created;
  {
    World world;
    GameObject* first = world.CreateGameObject("First");
    other = world.CreateGameObject("Other");
    AddProbe(other.get());
    AddProbe(first, [&](Probe& p) {
      p.onDestroy = [&](Probe&) {
        if (GetParam().destroysOther) world.Destroy(other.get());
        if (GetParam().createsOne) {
          created = world.CreateGameObject("Created");
          AddProbe(created.get());
        }
      };
    });
  }
  EXPECT_FALSE(other);
  EXPECT_FALSE(created);
  EXPECT_EQ(journal.Count("Other.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("Created.OnDestroy"), GetParam().createsOne ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TeardownHookTest,
                         ::testing::Values(TeardownCase{"DestroysAnotherRoot", true, false},
                                           TeardownCase{"CreatesARoot", false, true},
                                           TeardownCase{"DestroysOneAndCreatesOne", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
