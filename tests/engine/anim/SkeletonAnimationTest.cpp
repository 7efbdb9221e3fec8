// The SkeletonAnimation component in a scene: loads its skeleton file, dresses the initial skin,
// plays the initial animation on game time (frozen with the game clock), and bad fields are refused.
#include <gmock/gmock.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// Each test writes the test skeleton into its own data folder. Most then make a world on it and
// give Load a component's JSON, which comes back as a live component; the last test builds the
// component in code instead. Game time moves by 0.125 s a frame, so expected track times can be
// worked out by hand.
class SkeletonAnimationTest : public ::testing::Test {
 protected:
  SkeletonAnimationTest() {
    RegisterAnimComponents(ComponentRegistry::Global());
    dir.Write("skeletons/boy.json", kTestSkeleton);
  }
  World MakeWorld() {
    WorldOptions options;
    options.dataDir = dir.path();
    options.clock = std::make_unique<ManualClock>(0.125);  // exact in binary: keys are crossed exactly
    return World(std::move(options));
  }
  // Overwrites the same template path on each call. A DataError from the template or from its
  // skeleton file passes through to the caller.
  SkeletonAnimation* Load(World& world, const std::string& component) {
    dir.Write("templates/boy.json", R"({ "name": "Boy", "components": [ )" + component + " ] }");
    GameObject* boy = world.Instantiate(*world.assets().LoadTemplate("templates/boy.json"));
    return boy->GetComponent<SkeletonAnimation>();
  }

  TempDataDir dir;
};

TEST_F(SkeletonAnimationTest, PlaysItsInitialAnimationInItsSkinOnGameTime) {
  World world = MakeWorld();
  auto* anim = Load(world, R"({ "type": "SkeletonAnimation", "skeletonData": "skeletons/boy.json",
    "initialSkin": "boy", "animationName": "wave", "loop": true, "timeScale": 2, "sortingOrder": 3 })");
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->skeleton(), nullptr);
  EXPECT_EQ(anim->sortingOrder, 3);
  EXPECT_EQ(anim->skeleton()->FindSlot("body")->attachment, "hat");
  int steps = 0;
  anim->state()->onEvent = [&](TrackEntry&, const AnimationEvent& e) { steps += e.name == "step"; };
  world.Frame();  // 0.125 s at twice the speed
  EXPECT_DOUBLE_EQ(anim->state()->GetCurrent(0)->trackTime, 0.25);
  // The arm's setup rotation is 90° and key values add to it, so 0.25 s into the animation it has
  // turned 45° further.
  EXPECT_NEAR(anim->skeleton()->FindBone("arm")->rotation, 135, 1e-4);
  world.clock().timeScale = 0;
  world.Frames(4);
  EXPECT_DOUBLE_EQ(anim->state()->GetCurrent(0)->trackTime, 0.25);
  world.clock().timeScale = 1;
  world.Frames(4);  // 1 s more of the animation: 1.25 s in, a loop done
  EXPECT_DOUBLE_EQ(anim->state()->GetCurrent(0)->trackTime, 1.25);
  EXPECT_EQ(anim->state()->GetCurrent(0)->completedLoops(), 1);
  // The event at 0.25 s fires on the first frame, the second one later in that loop, and the first
  // again at 1.25 s: 2 + 1 = 3. The frozen frames add none, although the track rests exactly on an
  // event.
  EXPECT_EQ(steps, 3);
}

TEST_F(SkeletonAnimationTest, WithoutAnAnimationItHoldsTheSetupPose) {
  World world = MakeWorld();
  auto* anim = Load(world, R"({ "type": "SkeletonAnimation", "skeletonData": "skeletons/boy.json" })");
  world.Frames(3);
  EXPECT_EQ(anim->state()->GetCurrent(0), nullptr);
  // The hand sits 2 units along an arm turned 90°, hence y = 2.
  EXPECT_NEAR(anim->skeleton()->FindBone("hand")->worldPosition().y, 2, 1e-5);
  EXPECT_EQ(anim->skeleton()->skin(), nullptr);
}

TEST_F(SkeletonAnimationTest, BadFieldsAreRefusedNamingTheFile) {
  dir.Write("skeletons/broken.json", R"({ "bones": [] })");
  struct Case {
    std::string component;
    std::string message;
  };
  const Case cases[] = {
      {R"({ "type": "SkeletonAnimation", "skeletonData": "skeletons/broken.json" })",
       "skeletons/broken.json: bones: expected a list of at least one bone"},
      {R"({ "type": "SkeletonAnimation", "skeletonData": 5 })", "expected a data file path"},
      {R"({ "type": "SkeletonAnimation", "skeletonData": "skeletons/boy.json", "loop": "yes" })",
       "expected true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // A new world per case, so nothing loaded for an earlier case can stand in for the rewritten
    // template.
    World world = MakeWorld();
    try {
      Load(world, c.component);
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
      // The template is named even when the fault lies in the skeleton file it refers to.
      EXPECT_THAT(e.what(), HasSubstr("templates/boy.json"));
    }
  }
}

TEST_F(SkeletonAnimationTest, AnUnknownInitialAnimationLeavesNoSkeleton) {
  World world = MakeWorld();
  auto* anim = world.CreateGameObject("Boy")->AddComponent<SkeletonAnimation>();
  anim->skeletonData = {world.assets().Load<SkeletonData>("skeletons/boy.json"), "skeletons/boy.json"};
  anim->animationName = "dance";
  EXPECT_THROW(anim->Initialize(), std::invalid_argument);
  EXPECT_EQ(anim->skeleton(), nullptr);
  world.Frame();  // Start retries, fails again in the log, and the frame goes on
  EXPECT_EQ(anim->state(), nullptr);
  anim->animationName = "jump";
  anim->Initialize();
  // Four frames of 0.125 s make 0.5 s, exactly the length of "jump", which does not loop here and
  // so is complete.
  world.Frames(4);
  EXPECT_TRUE(anim->state()->GetCurrent(0)->IsComplete());
}

}  // namespace
}  // namespace engine::test
