// Timed routines as game code uses them: the frame on which each kind of wait resumes, nesting,
// stopping through a handle (also from inside), routines of destroyed or deactivated owners, and a
// routine that throws being reported without spoiling the frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Checks when coroutines started on a component run, wait, end and get cut off, by stepping a
// world frame by frame. Routines leave lines through Probe::Note, which land in the journal among
// the probes' own callback lines, or write a frame number or live count through a pointer. A test
// starts a routine on owner, runs the frames its wait needs, then compares the journal, the handle
// and world.routines().count(). Member order matters: owner is made from world, and journal comes
// first so that it outlives the world.
class RoutineTest : public ::testing::Test {
 protected:
  ProbeJournal journal;
  World world;  // 1/60 s a frame
  Probe* owner = AddProbe(world.CreateGameObject("Owner"));
};

// Waits before it notes, so starting it adds no line and each frame that resumes it adds one. It
// has no end of its own, so a test can see that something else ended it. The text is taken by
// value because the coroutine outlives the call that made it.
Routine NoteEachFrame(std::string line) {
  for (;;) {
    co_await NextFrame();
    Probe::Note(line);
  }
}

TEST_F(RoutineTest, StartingRunsTheRoutineAtOnceUntilItsFirstWait) {
  auto routine = []() -> Routine {
    Probe::Note("first part");
    co_await NextFrame();
    Probe::Note("second part");
  };
  journal.Clear();
  RoutineHandle handle = owner->StartCoroutine(routine());
  EXPECT_THAT(journal.lines, ElementsAre("first part"));
  EXPECT_TRUE(handle.running());
  world.Frame();
  EXPECT_EQ(journal.Count("second part"), 1);
  EXPECT_FALSE(handle.running()) << "finished";
  EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsFinishesInsideStart) {
  auto routine = []() -> Routine {
    Probe::Note("all of it");
    co_return;
  };
  RoutineHandle handle = owner->StartCoroutine(routine());
  EXPECT_EQ(journal.Count("all of it"), 1);
  EXPECT_FALSE(handle.running());
}

// When each kind of wait resumes, started before the first frame or from an Update.
enum class Wait { NextFrame, EndOfFrame, GameSeconds, RealSeconds, UntilFrame };

// One row of the table below. With startFrame 10 and a wait of 1.0 s, 60 frames of 1/60 s pass, so
// expectedFrame is 70. NextFrame and EndOfFrame ignore amount.
struct WaitCase {
  const char* name;
  Wait wait;
  double amount;      // seconds, or the frame WaitUntil waits for
  int startFrame;     // 0: before the first frame; otherwise from Update in that frame
  int expectedFrame;  // frame on which the code after the wait runs
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

// Writes resumedOn only after the wait, so the caller's starting value of -1 means it has not
// resumed. The case is copied into the coroutine, but clock and resumedOn stay pointers and must
// outlive the wait.
Routine WaitThenRecord(WaitCase c, const GameClock* clock, int64_t* resumedOn) {
  switch (c.wait) {
    case Wait::NextFrame: co_await NextFrame(); break;
    case Wait::EndOfFrame: co_await WaitForEndOfFrame(); break;
    case Wait::GameSeconds: co_await WaitForSeconds{static_cast<float>(c.amount)}; break;
    case Wait::RealSeconds: co_await WaitForSecondsRealtime{static_cast<float>(c.amount)}; break;
    case Wait::UntilFrame: {
      // Named, not a temporary: GCC 12 destroys the lambda and std::function of a co_await operand twice.
      WaitUntil until{[clock, c] { return clock->frameCount() >= c.amount; }};
      co_await until;
      break;
    }
  }
  *resumedOn = clock->frameCount();
}

class WaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesOnTheExpectedFrame) {
  const WaitCase& c = GetParam();
  int64_t resumedOn = -1;
  auto start = [&] { owner->StartCoroutine(WaitThenRecord(c, &world.clock(), &resumedOn)); };
  // Frames count from 1, so for startFrame 0 the Update check below does not match and the routine
  // is started just once.
  if (c.startFrame == 0) start();
  owner->onUpdate = [&](Probe&) {
    if (world.clock().frameCount() == c.startFrame) start();
  };
  // Allows two frames past the expected one, so a slightly late routine reports the frame it
  // really took instead of -1.
  for (int frame = 1; frame <= c.expectedFrame + 2 && resumedOn < 0; ++frame) world.Frame();
  EXPECT_EQ(resumedOn, c.expectedFrame);
  // A zero wait is left out because it still costs a frame: started in frame 3 it resumes in frame
  // 4, and 4/60 - 1/60 is not below the start time 3/60, so the second bound would fail.
  if (c.wait == Wait::GameSeconds && c.amount > 0 && resumedOn == c.expectedFrame) {
    // It resumes on the frame whose game time first reaches the start time plus the wait.
    double startedAt = c.startFrame / 60.0, now = world.clock().timeAsDouble();  // game seconds
    // The 1e-6 absorbs floating-point rounding. For 0.1 s from the start, frame 6 gives 6/60 = 0.1
    // and reaches the target, while the frame before gives 5/60 = 0.083 and does not.
    EXPECT_GE(now + 1e-6, startedAt + c.amount);
    EXPECT_LT(now - 1.0 / 60 + 1e-6, startedAt + c.amount);
  }
}

// An end-of-frame wait begun in Update resumes in that same frame because the end is still ahead,
// whereas NextFrame and a zero wait go from frame 3 to 4. One real second is also expected to take
// 60 frames, so the clock behind WaitForSecondsRealtime must advance with world.Frame() here. The
// names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTest,
    ::testing::Values(WaitCase{"NextFrameBeforeTheFirstFrame", Wait::NextFrame, 0, 0, 1},
                      WaitCase{"NextFrameFromUpdate", Wait::NextFrame, 0, 3, 4},
                      WaitCase{"EndOfFrameBeforeTheFirstFrame", Wait::EndOfFrame, 0, 0, 1},
                      WaitCase{"EndOfFrameFromUpdateIsTheSameFrame", Wait::EndOfFrame, 0, 3, 3},
                      WaitCase{"OneSecond", Wait::GameSeconds, 1.0, 0, 60},
                      WaitCase{"OneSecondFromUpdate", Wait::GameSeconds, 1.0, 10, 70},
                      WaitCase{"HalfASecond", Wait::GameSeconds, 0.5, 0, 30},
                      WaitCase{"TenthOfASecond", Wait::GameSeconds, 0.1, 0, 6},
                      WaitCase{"TwoAndAHalfSeconds", Wait::GameSeconds, 2.5, 0, 150},
                      WaitCase{"OneFrameLong", Wait::GameSeconds, 1.0 / 60, 0, 1},
                      WaitCase{"ZeroSecondsIsNeverTheSameFrame", Wait::GameSeconds, 0, 3, 4},
                      WaitCase{"OneRealSecond", Wait::RealSeconds, 1.0, 0, 60},
                      WaitCase{"UntilAConditionHolds", Wait::UntilFrame, 5, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

Routine Innermost() {
  Probe::Note("innermost waits");
  co_await NextFrame();
  Probe::Note("innermost ends");
}
// Takes two frames in all: Innermost ends in frame 1 and control returns here within that frame,
// to the second wait, which ends in frame 2. Outer then goes on in frame 2, with no extra frame
// for the nesting.
Routine Inner() {
  Probe::Note("inner begins");
  co_await Innermost();
  co_await NextFrame();
  Probe::Note("inner ends");
}
Routine Outer(const GameClock* clock) {
  Probe::Note("outer begins");
  co_await Inner();
  Probe::Note("outer goes on in frame " + std::to_string(clock->frameCount()));
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsToTheEndBeforeItsCallerGoesOn) {
  journal.Clear();
  RoutineHandle handle = owner->StartCoroutine(Outer(&world.clock()));
  EXPECT_THAT(journal.lines, ElementsAre("outer begins", "inner begins", "innermost waits"));
  world.Frame();
  // Keeps the lines containing "nn"; the absence of "inner ends" shows that Inner is now at its
  // own wait.
  EXPECT_THAT(journal.With("nn"), ElementsAre("inner begins", "innermost waits", "innermost ends"));
  EXPECT_TRUE(handle.running());
  world.Frame();
  // "inner begins" and "inner ends" contain no o, so this filter drops them although both were
  // noted.
  EXPECT_THAT(journal.With("o"),
              ElementsAre("outer begins", "innermost waits", "innermost ends", "outer goes on in frame 2"));
  EXPECT_FALSE(handle.running());
}

Routine Failing() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}
Routine CatchesNested() {
  try {
    co_await Failing();
  } catch (const std::exception& e) {
    Probe::Note(std::string("caught ") + e.what());
  }
  // Placed after the catch block because C++ forbids co_await inside a handler.
  co_await NextFrame();
  Probe::Note("went on");
}

TEST_F(RoutineTest, AFailureInAnAwaitedRoutineReachesTheCaller) {
  LogCapture log;
  owner->StartCoroutine(CatchesNested());
  world.Frames(2);
  EXPECT_EQ(journal.Count("caught boom"), 1);
  EXPECT_EQ(journal.Count("went on"), 1);
  EXPECT_TRUE(log.Lines().empty()) << "a handled failure is not reported";
}

TEST_F(RoutineTest, ARoutineThatThrowsIsReportedAndTheFrameGoesOn) {
  LogCapture log;
  owner->StartCoroutine(Failing());
  owner->StartCoroutine(NoteEachFrame("other routine"));
  Probe* later = AddProbe(world.CreateGameObject("Later"));
  (void)later;
  world.Frames(3);
  EXPECT_THAT(log.Lines(), ElementsAre("a routine of 'Owner' failed: boom"));
  EXPECT_EQ(journal.Count("other routine"), 3);
  EXPECT_EQ(journal.Count("Later.Update"), 3);
  EXPECT_EQ(world.routines().count(), 1);
}

// Counts live instances, so a test can see that a stopped routine's locals were released.
struct Tracked {
  explicit Tracked(int* live) : live(live) { ++*live; }
  ~Tracked() { --*live; }
  int* live;
};
// The local lives in the coroutine's own state and the loop does not end, so live returns to 0
// only when that state is destroyed. The int belongs to the test body but the world to the
// fixture, so a test must end the routine before it returns.
Routine HoldsALocal(int* live) {
  Tracked local(live);
  for (;;) co_await NextFrame();
}

TEST_F(RoutineTest, StopThroughTheHandleEndsTheRoutineAndReleasesItsState) {
  int live = 0;
  RoutineHandle handle = owner->StartCoroutine(HoldsALocal(&live));
  world.Frame();
  ASSERT_EQ(live, 1);
  handle.Stop();
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(live, 0);
  handle.Stop();  // twice
  RoutineHandle copy = handle;
  copy.Stop();
  RoutineHandle().Stop();  // never started
  world.Frames(2);
  EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, StopAfterTheRoutineFinishedDoesNotTouchOthers) {
  // The lambda is a temporary that dies at the end of this statement while its coroutine is still
  // waiting; that works because it captures nothing.
  RoutineHandle finished = owner->StartCoroutine([]() -> Routine { co_await NextFrame(); }());
  RoutineHandle other = owner->StartCoroutine(NoteEachFrame("other"));
  world.Frames(2);
  ASSERT_FALSE(finished.running());
  finished.Stop();
  finished.Stop();
  EXPECT_TRUE(other.running());
  world.Frame();
  EXPECT_EQ(journal.Count("other"), 3);
}

// The handle gets its value only once StartCoroutine has returned, so a wait must come before it
// is used. Stop() returns to the running routine, which carries on to its next co_await and is not
// resumed from there.
Routine StopsItself(RoutineHandle* self) {
  co_await NextFrame();
  self->Stop();
  Probe::Note(self->running() ? "still running" : "stopped");
  co_await NextFrame();
  Probe::Note("resumed after stopping itself");
}

TEST_F(RoutineTest, ARoutineCanStopItselfThroughItsOwnHandle) {
  RoutineHandle handle;
  handle = owner->StartCoroutine(StopsItself(&handle));
  world.Frames(3);
  EXPECT_EQ(journal.Count("stopped"), 1);
  EXPECT_EQ(journal.Count("resumed after stopping itself"), 0);
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, StopAllCoroutinesStopsOnlyThatComponentsRoutines) {
  Probe* other = AddProbe(world.CreateGameObject("Other"));
  RoutineHandle mine = owner->StartCoroutine(NoteEachFrame("mine"));
  RoutineHandle theirs = other->StartCoroutine(NoteEachFrame("theirs"));
  owner->StopAllCoroutines();
  world.Frame();
  EXPECT_FALSE(mine.running());
  EXPECT_TRUE(theirs.running());
  EXPECT_EQ(journal.Count("mine"), 0);
  EXPECT_EQ(journal.Count("theirs"), 1);
}

TEST_F(RoutineTest, AnOwnerDestroyedDuringAFrameGetsNoMoreResumesEvenThatFrame) {
  RoutineHandle handle = owner->StartCoroutine(NoteEachFrame("tick"));
  Ref<GameObject> target = owner->gameObject();
  AddProbe(world.CreateGameObject("Killer"), [&](Probe& p) {
    p.onUpdate = [&](Probe&) {
      if (world.clock().frameCount() == 3) world.Destroy(target.get());
    };
  });
  world.Frames(5);
  EXPECT_EQ(journal.Count("tick"), 2) << "frames 1 and 2 only: the routines step follows Update";
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, AnOwnerDestroyedOutsideAFrameStopsItsRoutinesAtOnce) {
  int live = 0;
  RoutineHandle handle = owner->StartCoroutine(HoldsALocal(&live));
  world.Destroy(owner->gameObject());
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(live, 0);
  world.Frames(2);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
  GameObject* parent = world.CreateGameObject("Parent");
  Probe* child = AddProbe(world.CreateGameObject("Child", parent));
  RoutineHandle own = owner->StartCoroutine(NoteEachFrame("own"));
  RoutineHandle underParent = child->StartCoroutine(NoteEachFrame("under parent"));
  world.Frame();
  owner->gameObject()->SetActive(false);
  // The child itself is not switched off; its routine stops because its parent went inactive.
  parent->SetActive(false);
  EXPECT_FALSE(own.running());
  EXPECT_FALSE(underParent.running());
  owner->gameObject()->SetActive(true);
  parent->SetActive(true);
  world.Frames(3);
  EXPECT_EQ(journal.Count("own"), 1);
  EXPECT_EQ(journal.Count("under parent"), 1);
  EXPECT_FALSE(own.running()) << "reactivation does not resume them";
}

TEST_F(RoutineTest, NothingStartsOnAnInactiveObject) {
  LogCapture log;
  owner->gameObject()->SetActive(false);
  journal.Clear();
  RoutineHandle handle = owner->StartCoroutine(NoteEachFrame("never"));
  EXPECT_FALSE(handle.valid());
  EXPECT_FALSE(handle.running());
  EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the game object 'Owner' is inactive"));
  owner->gameObject()->SetActive(true);
  world.Frames(2);
  EXPECT_EQ(journal.Count("never"), 0);
}

}  // namespace
}  // namespace engine::test
