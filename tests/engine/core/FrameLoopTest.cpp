// The order of one frame as game code relies on it (input, fixed steps, Start/Update, routines, late
// systems, end-of-frame routines, deferred destruction, render), the number of 0.02 s fixed steps for
// various frame rates and time scales, and what a paused clock (timeScale 0) holds back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Writes each frame-loop call it receives to the probe journal and counts the fixed steps.
class RecordingSystem : public WorldSystem {
 public:
  void SampleInput() override { Probe::Note("SampleInput"); }
  void FixedStep(float dt) override {
    Probe::Note("FixedStep");
    ++steps;
    lastStep = dt;
  }
  void LateUpdate() override { Probe::Note("LateUpdate"); }
  void Render() override { Probe::Note("Render"); }
  int steps = 0;
  float lastStep = 0;  // game seconds
};

Routine NoteAfterEachNextFrame() {
  for (;;) {
    co_await NextFrame();
    Probe::Note("routine.NextFrame");
  }
}
Routine NoteAfterEachWait(float seconds) {
  for (;;) {
    co_await WaitForSeconds{seconds};
    Probe::Note("routine.WaitForSeconds");
  }
}
Routine NoteAtEachEndOfFrame() {
  for (;;) {
    co_await WaitForEndOfFrame();
    Probe::Note("routine.WaitForEndOfFrame");
  }
}
Routine SetAfter(bool* done, float seconds, bool realTime) {
  if (realTime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  *done = true;
}

World MakeWorld(double frameSeconds) {
  WorldOptions options;
  options.clock = std::make_unique<ManualClock>(frameSeconds);
  return World(std::move(options));
}

TEST(FrameLoopTest, EveryStepOfAFrameRunsInTheDocumentedOrder) {
  ProbeJournal journal;
  World world = MakeWorld(0.02);  // exactly one fixed step per frame
  RecordingSystem system;
  world.AddSystem(&system);
  Ref<GameObject> doomed = world.CreateGameObject("Doomed");
  AddProbe(doomed.get());
  bool destroyNow = false;
  Probe* actor = AddProbe(world.CreateGameObject("Actor"), [&](Probe& p) {
    p.onUpdate = [&](Probe&) {
      if (destroyNow) world.Destroy(doomed.get());
    };
  });
  actor->StartCoroutine(NoteAfterEachNextFrame());
  actor->StartCoroutine(NoteAfterEachWait(0.02f));
  actor->StartCoroutine(NoteAtEachEndOfFrame());
  world.Frame();
  journal.Clear();
  destroyNow = true;

  world.Frame();

  EXPECT_THAT(journal.lines,
              ElementsAre("SampleInput",                                  // 1. input
                          "Doomed.FixedUpdate", "Actor.FixedUpdate",      // 2. a fixed step: components,
                          "FixedStep",                                    //    then systems
                          "Doomed.Update", "Actor.Update",                // 3. Actor destroys Doomed
                          "routine.NextFrame", "routine.WaitForSeconds",  // 4. routines in start order,
                          "LateUpdate",                                   //    then late systems
                          "routine.WaitForEndOfFrame",                    // 5. end of frame, then
                          "Doomed.OnDisable", "Doomed.OnDestroy",         //    deferred destruction
                          "Render"));                                     // 6. render
  world.RemoveSystem(&system);
  journal.Clear();
  world.Frame();
  EXPECT_EQ(journal.Count("SampleInput") + journal.Count("Render"), 0) << "a removed system is not called";
}

struct StepCase {
  const char* name;
  double frameSeconds;  // real seconds per frame
  float timeScale;
  int frames;
  int expectedSteps;
  friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, StepsFollowTheAccumulatedGameTime) {
  const StepCase& c = GetParam();
  World world = MakeWorld(c.frameSeconds);
  world.clock().timeScale = c.timeScale;
  RecordingSystem system;
  world.AddSystem(&system);
  world.Frames(c.frames);
  EXPECT_EQ(system.steps, c.expectedSteps);
  if (c.expectedSteps > 0) {
    EXPECT_FLOAT_EQ(system.lastStep, 0.02f);
  }
  // Game time never runs ahead of what the physics has lived: at most the part of a step that waits
  // for the next frame. The level's countdown and every timed routine read this clock.
  const double lived = system.steps * 0.02;
  EXPECT_GE(world.clock().timeAsDouble(), lived - 1e-5);
  EXPECT_LT(world.clock().timeAsDouble(), lived + 0.02);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(StepCase{"SixtyFramesASecond", 1.0 / 60, 1, 60, 50},
                                           StepCase{"ThirtyFramesASecond", 1.0 / 30, 1, 30, 50},
                                           StepCase{"FiftyFramesASecond", 0.02, 1, 50, 50},
                                           StepCase{"HundredTwentyFramesASecond", 1.0 / 120, 1, 120, 50},
                                           StepCase{"HalfSpeedForTwoSeconds", 1.0 / 60, 0.5f, 120, 50},
                                           StepCase{"Paused", 1.0 / 60, 0, 60, 0},
                                           // half-second stalls: a frame takes at most 8 steps and so at most
                                           // 0.16 s of game time (the game slows down on a machine this slow)
                                           StepCase{"LongStallsAreCapped", 0.5, 1, 3, 24},
                                           StepCase{"SlowFramesJustUnderTheCap", 0.15, 1, 4, 30},
                                           StepCase{"SlowFramesAtDoubleSpeedAreCapped", 0.1, 2, 5, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLoopTest, APausedClockHoldsBackGameTimeButNotRealTime) {
  ProbeJournal journal;
  World world = MakeWorld(1.0 / 60);
  RecordingSystem system;
  world.AddSystem(&system);
  Probe* probe = AddProbe(world.CreateGameObject("Paused"));
  bool gameWaitDone = false, realWaitDone = false;
  world.clock().timeScale = 0;
  probe->StartCoroutine(SetAfter(&gameWaitDone, 0.1f, false));
  probe->StartCoroutine(SetAfter(&realWaitDone, 0.1f, true));

  world.Frames(30);  // half a real second

  EXPECT_TRUE(realWaitDone);
  EXPECT_FALSE(gameWaitDone);
  EXPECT_EQ(system.steps, 0);
  EXPECT_EQ(world.clock().time(), 0.0f);
  EXPECT_EQ(journal.Count("Paused.Update"), 30) << "Update still runs while paused";

  world.clock().timeScale = 1;
  world.Frames(5);
  EXPECT_FALSE(gameWaitDone) << "0.1 s of game time is six frames";
  world.Frame();
  EXPECT_TRUE(gameWaitDone);
}

}  // namespace
}  // namespace engine::test
