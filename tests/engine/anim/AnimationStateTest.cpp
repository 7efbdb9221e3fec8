// AnimationState timing and notices: sampled poses at and between keys, loop wrap, completion once
// per loop (once for a one-shot), events once per crossing, time scales, and callbacks that replace
// the entry they are called for.
#include <gmock/gmock.h>

#include <stdexcept>

#include "tests/engine/anim/AnimFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AnimStateTest : public AnimFixture {};

TEST_F(AnimStateTest, KeysInterpolateLinearlyAndHoldTheEnd) {
  struct Case {
    double time;
    float rotation;  // arm, setup 90° plus the keyed offset
    Vec2 position;   // arm, setup (1, 0) plus the keyed offset
    Vec2 scale;      // arm; before the first key at 0.5 s the first key's value holds
    float bodyRed;   // white → black
    Vec2 hand;       // world position of the hand bone, through the arm's pose
    const char* handShows;
  };
  const Case cases[] = {
      {0, 90, {1, 0}, {1, 1}, 1, {1, 2}, "open"},
      {0.25, 135, {1.5f, -1}, {1, 1}, 0.75f, {0.0858f, 0.4142f}, "open"},
      {0.5, 180, {2, -2}, {1, 1}, 0.5f, {0, -2}, "fist"},
      {0.75, 135, {2.5f, -3}, {1.5f, 2}, 0.25f, {0.3787f, -0.8787f}, "fist"},
      {1, 90, {3, -4}, {2, 3}, 0, {3, 0}, "fist"},
      {5, 90, {3, -4}, {2, 3}, 0, {3, 0}, "fist"},  // a one-shot holds its last pose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.time));
    Skeleton fresh(data);
    state.SetAnimation(0, "wave", false)->trackTime = c.time;
    state.Apply(fresh);
    const Bone& arm = *fresh.FindBone("arm");
    EXPECT_NEAR(arm.rotation, c.rotation, 1e-4);
    EXPECT_NEAR(arm.position.x, c.position.x, 1e-4);
    EXPECT_NEAR(arm.position.y, c.position.y, 1e-4);
    EXPECT_NEAR(arm.scale.x, c.scale.x, 1e-4);
    EXPECT_NEAR(arm.scale.y, c.scale.y, 1e-4);
    EXPECT_NEAR(fresh.FindSlot("body")->color.r, c.bodyRed, 1e-4);
    EXPECT_NEAR(fresh.FindBone("hand")->worldPosition().x, c.hand.x, 1e-3);
    EXPECT_NEAR(fresh.FindBone("hand")->worldPosition().y, c.hand.y, 1e-3);
    EXPECT_EQ(fresh.FindSlot("hand")->attachment.value_or("none"), c.handShows);
  }
}

TEST_F(AnimStateTest, ALoopWrapsToItsStart) {
  TrackEntry* entry = state.SetAnimation(0, "wave", true);
  Step(0.75f);
  Step(0.5f);
  EXPECT_DOUBLE_EQ(entry->trackTime, 1.25);
  EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.25f);
  EXPECT_EQ(entry->completedLoops(), 1);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 135, 1e-4);
}

TEST_F(AnimStateTest, CompletionFiresOncePerLoopAndOnceForAOneShot) {
  struct Case {
    const char* animation;
    bool loop;
    std::vector<int> completedAfterUpdate;  // 1-based update numbers, 0.25 s each, 12 updates
  };
  const Case cases[] = {
      {"wave", true, {4, 8, 12}},
      {"wave", false, {4}},
      {"jump", false, {2}},
      {"jump", true, {2, 4, 6, 8, 10, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + (c.loop ? " looping" : " once"));
    std::vector<int> completed;
    int update = 0;
    TrackEntry* entry = state.SetAnimation(0, c.animation, c.loop);
    entry->onComplete = [&](TrackEntry& e) {
      EXPECT_EQ(&e, entry);
      completed.push_back(update);
    };
    for (update = 1; update <= 12; ++update) state.Update(0.25f);
    EXPECT_EQ(completed, c.completedAfterUpdate);
    EXPECT_EQ(entry->completedLoops(), static_cast<int>(c.completedAfterUpdate.size()));
  }
}

TEST_F(AnimStateTest, EventsFireOnceWhenCrossedInTimeOrder) {
  TrackEntry* entry = state.SetAnimation(0, "wave", false);
  std::vector<std::string> own;
  entry->onEvent = [&](TrackEntry&, const AnimationEvent& e) { own.push_back(e.name); };
  Step(0.25f);  // lands exactly on the first event
  Step(0);      // standing still crosses nothing
  Step(0.25f);
  EXPECT_THAT(log, ElementsAre("step@0.25"));
  Step(1);  // past the second event and the end
  Step(1);  // a finished one-shot gives no more notices
  EXPECT_THAT(log, ElementsAre("step@0.25", "step@0.75", "complete"));
  EXPECT_THAT(own, ElementsAre("step", "step"));
}

TEST_F(AnimStateTest, EventsAcrossALoopWrapFireInOrderWithTheCompletion) {
  state.SetAnimation(0, "wave", true);
  Step(0.5f);
  log.clear();
  Step(0.9f);  // 0.5 s → 1.4 s: the rest of the first loop, its end, then the start of the second
  EXPECT_THAT(log, ElementsAre("step@0.75", "complete", "step@0.25"));
  log.clear();
  Step(2.0f);  // 1.4 s → 3.4 s: two whole loops in one update still give every notice
  EXPECT_THAT(log, ElementsAre("step@0.75", "complete", "step@0.25", "step@0.75", "complete", "step@0.25"));
}

TEST_F(AnimStateTest, EventsAtTheStartBelongToEachLoop) {
  state.SetAnimation(0, "tick", true);
  Step(0.5f, 4);  // two loops of 1 s
  EXPECT_THAT(log, ElementsAre("start@0", "end@1", "complete", "start@0", "end@1", "complete", "start@0"));
}

TEST_F(AnimStateTest, TimeScalesOfTheStateAndTheEntryMultiply) {
  struct Case {
    float stateScale, entryScale;
    double trackTime;  // after two updates of 0.25 s
  };
  const Case cases[] = {{1, 1, 0.5}, {0, 1, 0}, {1, 0, 0}, {2, 1, 1}, {1, 2, 1}, {0.5f, 2, 0.5}, {1, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("state " + Format(c.stateScale) + ", entry " + Format(c.entryScale));
    log.clear();
    state.timeScale = c.stateScale;
    TrackEntry* entry = state.SetAnimation(0, "wave", false);
    entry->timeScale = c.entryScale;
    Step(0.25f, 2);
    EXPECT_DOUBLE_EQ(entry->trackTime, c.trackTime);
    EXPECT_EQ(Count("complete"), c.trackTime >= 1 ? 1 : 0);
    EXPECT_EQ(Count("step@0.25"), c.trackTime >= 0.25 ? 1 : 0);
  }
}

TEST_F(AnimStateTest, AFrozenStateHoldsItsPose) {
  state.SetAnimation(0, "wave", true);
  Step(0.25f);
  state.timeScale = 0;
  Step(0.25f, 10);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 135, 1e-4);
  EXPECT_THAT(log, ElementsAre("step@0.25"));
}

TEST_F(AnimStateTest, ACompletionCallbackMayReplaceItsOwnEntry) {
  TrackEntry* jump = state.SetAnimation(0, "jump", false);
  bool jumpEnded = false;
  jump->onEnd = [&](TrackEntry& e) { jumpEnded = (&e == jump); };
  jump->onComplete = [&](TrackEntry&) { state.SetAnimation(0, "wave", true); };
  Step(0.25f, 3);
  EXPECT_TRUE(jumpEnded);
  TrackEntry* now = state.GetCurrent(0);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->animation().name, "wave");
  EXPECT_DOUBLE_EQ(now->trackTime, 0.25);  // started from 0 on the update after the jump ended
  // The state-wide listener still heard of the jump's completion, then the wave took over.
  EXPECT_THAT(log, ElementsAre("land@0.5", "complete", "step@0.25"));
}

TEST_F(AnimStateTest, HigherTracksWinAndClearedTracksStopPosing) {
  state.SetAnimation(0, "wave", false)->trackTime = 0.5;
  TrackEntry* top = state.SetAnimation(2, "wave", false);
  top->trackTime = 0.25;
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 135, 1e-4);
  EXPECT_EQ(state.GetCurrent(1), nullptr);
  state.ClearTrack(2);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 180, 1e-4);
  state.ClearTracks();
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 90, 1e-4);  // the setup pose
}

TEST_F(AnimStateTest, UnknownAnimationsAndNegativeTracksAreRefused) {
  TrackEntry* wave = state.SetAnimation(0, "wave", true);
  EXPECT_THROW(state.SetAnimation(0, "dance", true), std::invalid_argument);
  EXPECT_THROW(state.SetAnimation(-1, "wave", true), std::invalid_argument);
  EXPECT_EQ(state.GetCurrent(0), wave);
}

}  // namespace
}  // namespace engine::test
