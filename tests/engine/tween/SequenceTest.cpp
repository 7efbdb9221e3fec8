// Sequences: when their tweens and callbacks play (append, join, insert, intervals), endless loops that
// restart (a swinging hammer) or play back and forth, rewinding and restarting a kept timeline (a
// tutorial hand), completing, objects destroyed under a nested tween, callbacks that kill the
// sequence, and the rules for building one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Plays sequences in a real World, frame by frame, and compares values and callbacks with the
// frames worked out from their timelines. Tests build a timeline from ValueTween and Note, advance
// with RunTo, then check the floats and the collected notes. At 60 frames a second, a place on the
// timeline in seconds times 60 is the frame it falls in, as long as the sequence was made before
// the first frame; one made later counts from the frame reached by then. A callback placed at 0
// plays in the first frame run.
class TweenSequenceTest : public ::testing::Test {
 protected:
  // A linear tween of `*v` from where it stands.
  Tween ValueTween(float* v, float end, float seconds) {
    // The tween keeps the bare pointer, so the float must outlive the last frame in which the
    // tween plays. The linear ease makes each expected value a plain fraction of the way.
    return tweens.To([v] { return *v; }, [v](float x) { *v = x; }, end, seconds).SetEase(Ease::Linear);
  }
  // A callback that notes its name with the frame it ran in.
  std::function<void()> Note(std::string name) {
    // The frame count is read when the callback runs, not when the note is made, so the text
    // proves the timing.
    return [this, name] { notes.push_back(std::to_string(world.clock().frameCount()) + " " + name); };
  }
  // The target is an absolute frame, so calls must go in ascending order; an earlier frame would
  // give a negative count.
  void RunTo(int frame) { world.Frames(frame - static_cast<int>(world.clock().frameCount())); }

  World world;  // 1/60 s a frame
  // Declared after the world, since members are initialised in order and this one is taken from
  // it.
  Tweens& tweens = Tweens::Of(world);
  std::vector<std::string> notes;
};

TEST_F(TweenSequenceTest, TweensIntervalsAndCallbacksPlayAtTheirPlaces) {
  float a = 0, b = 0;
  // Join starts b together with a, the tween appended just before it, while InsertCallback takes
  // an absolute time. Neither moves the end of the timeline: 0.5 + 1 + 0.25 = 1.75 s, which is
  // frame 105.
  Sequence s = DOTween::Sequence()
                   .AppendCallback(Note("start"))
                   .AppendInterval(0.5f)
                   .AppendCallback(Note("after the interval"))
                   .Append(ValueTween(&a, 1, 1).OnComplete(Note("a done")))  // 0.5 .. 1.5 s
                   .Join(ValueTween(&b, 2, 0.5f))                            // 0.5 .. 1 s
                   .InsertCallback(1, Note("at 1 s"))
                   .AppendInterval(0.25f)
                   .AppendCallback(Note("end"))
                   .OnComplete(Note("complete"));
  EXPECT_EQ(s.Duration(), 1.75f);
  struct Row {
    int frame;
    float a, b;
  };
  // Frame 45 is 0.75 s, 0.25 s into both tweens: a is a quarter of the way to 1, and b is halfway
  // through its 0.5 s, so at 1 of 2.
  const Row rows[] = {{1, 0, 0},  {30, 0, 0},  {45, 0.25f, 1}, {60, 0.5f, 2},
                      {90, 1, 2}, {104, 1, 2}, {105, 1, 2}};
  for (const Row& row : rows) {
    RunTo(row.frame);
    EXPECT_NEAR(a, row.a, 1e-4) << "frame " << row.frame;
    EXPECT_NEAR(b, row.b, 1e-4) << "frame " << row.frame;
  }
  // At frame 105 the callback at the very end of the timeline comes before the sequence's own
  // OnComplete.
  EXPECT_THAT(notes, ElementsAre("1 start", "30 after the interval", "60 at 1 s", "90 a done", "105 end",
                                 "105 complete"));
  EXPECT_FALSE(s.IsActive());
  RunTo(200);
  EXPECT_EQ(notes.size(), 6u) << "nothing fires twice";
}

TEST_F(TweenSequenceTest, NestedDelaysAndLoopsTakeTheirPlaceAndASequenceMayEaseItsTimeline) {
  LogCapture log;
  float delayed = 0, yoyo = 0, endless = 0, eased = 0;
  // The nested delay takes up room on the timeline: 0.5 + 1 = 1.5 s, so the callback appended
  // after it plays in frame 90.
  Sequence withDelay =
      DOTween::Sequence().Append(ValueTween(&delayed, 1, 1).SetDelay(0.5f)).AppendCallback(Note("d"));
  // Two passes of 0.5 s fill 1 s. Frame 45 is halfway through the second, backward pass, hence
  // 0.5, and the value ends at 0.
  Sequence withLoops = DOTween::Sequence().Append(ValueTween(&yoyo, 1, 0.5f).SetLoops(2, LoopType::Yoyo));
  Sequence withEndless = DOTween::Sequence().Append(ValueTween(&endless, 1, 1).SetLoops(-1));
  // The sequence's ease bends the time its children see. At frame 45 it is 0.75 * 0.75 = 0.5625,
  // and the linear child shows that unchanged.
  Sequence withEase = DOTween::Sequence().Append(ValueTween(&eased, 1, 1)).SetEase(Ease::InQuad);
  EXPECT_EQ(withDelay.Duration(), 1.5f);
  EXPECT_EQ(withLoops.Duration(), 1);
  EXPECT_EQ(withEndless.Duration(), 1) << "an endless tween plays once inside a sequence";
  EXPECT_TRUE(log.Contains("Sequence.Append: a tween that loops forever plays once inside a sequence"));
  struct Row {
    int frame;
    float delayed, yoyo, endless, eased;
  };
  const Row rows[] = {
      {30, 0, 1, 0.5f, 0.25f}, {45, 0.25f, 0.5f, 0.75f, 0.5625f}, {60, 0.5f, 0, 1, 1}, {90, 1, 0, 1, 1}};
  for (const Row& row : rows) {
    RunTo(row.frame);
    EXPECT_NEAR(delayed, row.delayed, 1e-4) << "frame " << row.frame;
    EXPECT_NEAR(yoyo, row.yoyo, 1e-4) << "frame " << row.frame;
    EXPECT_NEAR(endless, row.endless, 1e-4) << "frame " << row.frame;
    EXPECT_NEAR(eased, row.eased, 1e-4) << "frame " << row.frame;
  }
  EXPECT_THAT(notes, ElementsAre("90 d"));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, AHammerSwingRepeatsForeverFromWhereItFirstStood) {
  GameObject* head = world.CreateGameObject("Head");
  head->transform.localPosition = {2, 1};
  int cycles = 0;
  // One cycle is 0.5 + 1 + 1 + 2 = 4.5 s, or 270 frames. Each relative move counts from where the
  // one before it ended: 2 to 7, then 7 back to 2.
  Sequence swing = DOTween::Sequence()
                       .AppendInterval(0.5f)
                       .Append(DOMoveX(head->transform, 5, 1).SetRelative().SetEase(Ease::OutBounce))
                       .Append(DOMoveX(head->transform, -5, 1).SetRelative().SetEase(Ease::Linear))
                       .AppendInterval(2)
                       .SetLoops(-1, LoopType::Restart)
                       .OnStepComplete([&] { ++cycles; });
  struct Row {
    int frame;  // 60 a second; a cycle is 4.5 s
    float x;
  };
  // Frames past 270 are in a later cycle: 300 is frame 30 of the second, still in its opening
  // interval, and 630 is frame 90 of the third, where the first move ends at 7.
  const Row rows[] = {
      {30, 2},  {60, 2 + 5 * EaseValue(Ease::OutBounce, 0.5f)},  {90, 7},  {120, 4.5f}, {150, 2}, {269, 2},
      {300, 2}, {330, 2 + 5 * EaseValue(Ease::OutBounce, 0.5f)}, {360, 7}, {420, 2},    {630, 7}, {660, 4.5f},
  };
  for (const Row& row : rows) {
    RunTo(row.frame);
    EXPECT_NEAR(head->transform.position().x, row.x, 1e-4) << "frame " << row.frame;
    EXPECT_EQ(head->transform.position().y, 1);
  }
  // 660 frames hold two whole cycles of 270, with the third under way.
  EXPECT_EQ(cycles, 2);
  EXPECT_TRUE(swing.IsPlaying());
}

TEST_F(TweenSequenceTest, AYoyoSequenceRunsBackwardsAndFiresEachCallbackOncePerPass) {
  float v = 0;
  int completes = 0;
  DOTween::Sequence()
      .InsertCallback(0, Note("at the start"))
      .Append(ValueTween(&v, 1, 1))
      .AppendCallback(Note("at the end"))
      .SetLoops(4, LoopType::Yoyo)
      .OnComplete([&] { ++completes; });
  // Odd passes run forwards and even ones backwards. Frame 195 is 3.25 s, a quarter into the
  // fourth pass, so the value has come down from 1 to 0.75.
  const std::pair<int, float> rows[] = {{30, 0.5f},  {60, 1},      {75, 0.75f},
                                        {150, 0.5f}, {195, 0.75f}, {240, 0}};
  for (auto [frame, expected] : rows) {
    RunTo(frame);
    EXPECT_NEAR(v, expected, 1e-4) << "frame " << frame;
  }
  // A callback on a turning point belongs to the pass that ends there and to the one that starts
  // there, yet it plays once per turn.
  EXPECT_THAT(notes, ElementsAre("1 at the start", "60 at the end", "120 at the start", "180 at the end",
                                 "240 at the start"));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenSequenceTest, AKeptTimelineRewindsToItsStartAndPlaysAgain) {
  // A tutorial hand: one stroke from where the hand stands, then it hides; re-shown, it draws again.
  Vec2 hand{-1, 0}, lineEnd{};
  int hides = 0;
  // The kept sequence is what makes the rest possible: with auto kill it would be gone after its
  // first completion, and Rewind would have nothing to act on. The first run ends at 0.25 + 1 =
  // 1.25 s, frame 75.
  Sequence stroke =
      DOTween::Sequence()
          .Append(tweens.To([&] { return hand; }, [&](Vec2 p) { hand = lineEnd = p; }, Vec2{3, 2}, 1))
          .OnComplete([&] { ++hides; })
          .SetDelay(0.25f)
          .SetAutoKill(false);
  RunTo(75);
  EXPECT_EQ(hand, Vec2(3, 2));
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(stroke.IsComplete());

  stroke.Rewind();  // its very beginning, delay included
  EXPECT_EQ(hand, Vec2(-1, 0)) << "the start values, read when the stroke first started";
  RunTo(100);
  EXPECT_EQ(hand, Vec2(-1, 0)) << "paused";
  stroke.Play();
  // Played again from frame 100, the delay takes 15 frames, to 115, and the stroke 60 more, to
  // 175.
  RunTo(115);
  EXPECT_EQ(hand, Vec2(-1, 0)) << "the delay again";
  RunTo(175);
  EXPECT_EQ(lineEnd, Vec2(3, 2));
  EXPECT_EQ(hides, 2);

  // Without the delay, the stroke takes just the 60 frames from 175 to 235. The hand is back at
  // its start at once, before a frame runs.
  stroke.Restart(false);
  EXPECT_EQ(hand, Vec2(-1, 0));
  RunTo(235);
  EXPECT_EQ(hand, Vec2(3, 2));
  EXPECT_EQ(hides, 3);
}

TEST_F(TweenSequenceTest, CompleteJumpsToTheEndFiringCallbacksOnlyWhenAsked) {
  for (bool withCallbacks : {false, true}) {
    SCOPED_TRACE(withCallbacks ? "with callbacks" : "without");
    // Both rounds share one world and one list of notes, so the notes of the first must go; the
    // frame count runs on.
    notes.clear();
    float a = 0, b = 0;
    Sequence s = DOTween::Sequence()
                     .Append(ValueTween(&a, 1, 1))
                     .AppendCallback(Note("between"))
                     .Append(ValueTween(&b, 1, 1))
                     .OnComplete(Note("complete"));
    world.Frames(30);
    // At this point a is halfway and b has not started, yet both must land on their ends.
    s.Complete(withCallbacks);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    std::string frame = std::to_string(world.clock().frameCount());
    if (withCallbacks) {
      EXPECT_THAT(notes, ElementsAre(frame + " between", frame + " complete"));
    } else {
      // The flag governs the callbacks on the timeline; the sequence's own OnComplete plays either
      // way.
      EXPECT_THAT(notes, ElementsAre(frame + " complete"));
    }
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(TweenSequenceTest, ANestedTweenWhoseObjectIsDestroyedKillsTheSequence) {
  GameObject* head = world.CreateGameObject("Head");
  int kills = 0;
  Sequence s = DOTween::Sequence()
                   .AppendInterval(0.5f)
                   .Append(DOMove(head->transform, {5, 0}, 1))
                   .AppendCallback(Note("after the move"))
                   .OnKill([&] { ++kills; });
  RunTo(10);
  world.Destroy(head);  // deleted at once, while the sequence is still in its interval
  // Undisturbed, the sequence would end at frame 90. Running far past that shows that the kill
  // came before the callback appended after the move.
  RunTo(200);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(notes.empty());
}

TEST_F(TweenSequenceTest, CallbacksMayKillOrRestartTheirOwnSequence) {
  float a = 0;
  // The handle is declared first because the callback captures it by reference, and it is assigned
  // before a frame can run that callback.
  Sequence killed;
  killed = DOTween::Sequence()
               .Append(ValueTween(&a, 1, 1).OnUpdate([&] {
                 // Frame 29 gives about 0.483 and frame 30 gives 0.5, so a limit of 0.49 picks
                 // frame 30 whatever the float rounding.
                 if (a >= 0.49f) killed.Kill();
               }))
               .AppendCallback(Note("never"));
  RunTo(90);
  EXPECT_NEAR(a, 0.5f, 1e-4);
  EXPECT_FALSE(killed.IsActive());

  float b = 0;
  int runs = 0;
  Sequence again;
  again = DOTween::Sequence()
              .Append(ValueTween(&b, 1, 0.5f))
              .AppendCallback([&] {
                // The first two runs restart the sequence from its own last callback, and the
                // third lets it complete.
                if (++runs < 3) again.Restart();
              })
              .SetAutoKill(false);
  // Three runs of 30 frames take 90, and the other 5 leave room to show that no fourth run
  // follows.
  RunTo(90 + 95);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(again.IsComplete());
  EXPECT_TRUE(notes.empty());
}

TEST_F(TweenSequenceTest, ASequenceIsBuiltBeforeItStartsFromTweensNotYetPlaying) {
  LogCapture log;
  float a = 0, b = 0, c = 0;
  Tween first = ValueTween(&a, 1, 1);
  Sequence s = DOTween::Sequence().Append(first);
  // Neither call has an effect on a nested tween, which is why a still reaches 1 at the end.
  first.Kill();
  first.Pause();
  EXPECT_TRUE(first.IsActive() && first.IsNested()) << "a nested tween is controlled through its sequence";
  DOTween::Sequence().Append(first);
  EXPECT_TRUE(log.Contains("Sequence.Append: the tween already belongs to a sequence"));

  Tween running = ValueTween(&b, 1, 1);
  // This one frame starts both s and running, which is what the refusals below depend on.
  world.Frame();
  s.Append(ValueTween(&c, 1, 1));
  EXPECT_TRUE(
      log.Contains("Sequence.Append: the sequence has already started; build it before its first update"));
  DOTween::Sequence().Append(running);
  EXPECT_TRUE(log.Contains("Sequence.Append: the tween has already started"));
  running.SetLoops(3);
  EXPECT_TRUE(log.Contains("Tween.SetLoops ignored: it has already started"));
  RunTo(61);  // the refused tween was made after frame 1
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1) << "a refused tween plays on its own";
  EXPECT_EQ(c, 1);
  // The refused append added nothing to the timeline.
  EXPECT_EQ(s.Duration(), 1);
}

}  // namespace
}  // namespace engine::test
