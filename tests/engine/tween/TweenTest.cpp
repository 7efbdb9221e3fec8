// Single tweens in the frame loop: the frame on which they start and end, game and real time, delays,
// each kind of value and transform tween, loops, rewind and restart, pause, kill and complete, objects
// destroyed under a tween, and callbacks that kill, start or fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Color.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Runs single tweens in a real World and checks their values, callbacks and lifetime against the
// exact frame. Most tests start ValueTween on the shared value, or a transform tween on the mover
// object, advance with world.Frames and compare. With 60 frames to a second, a tween made before a
// frame runs ends that many frames later, so tests often stop one frame short, check that it is
// unfinished, then take the last step. Two tweens from ValueTween alive at once write the same
// value, so tests that need separate values make their own.
class TweenTest : public ::testing::Test {
 protected:
  // A linear tween of `value` from where it stands.
  Tween ValueTween(float end, float seconds) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, seconds)
        .SetEase(Ease::Linear);
  }

  // Declared before the members below, which are initialised from it.
  World world;  // 1/60 s a frame
  Tweens& tweens = Tweens::Of(world);
  GameObject* mover = world.CreateGameObject("Mover");
  float value = 0;
};

TEST_F(TweenTest, AOneSecondMoveEndsExactlyOnTheFrameTheClockReachesOneSecond) {
  int completes = 0;
  // The target counts down on frame 60. The checks at frames 30 and 59 show the move is still
  // under way.
  Tween move = DOMove(mover->transform, {3, -2}, 1).OnComplete([&] { ++completes; });  // the default ease
  world.Frames(30);
  EXPECT_NEAR(mover->transform.position().x, 3 * EaseValue(kDefaultEase, 0.5f), 1e-4);
  world.Frames(29);
  EXPECT_LT(mover->transform.position().x, 3);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(move.IsPlaying());

  world.Frame();  // game time 1 s
  // An exact comparison works because the ease gives exactly 1 at the end.
  EXPECT_EQ(mover->transform.position(), Vec2(3, -2)) << "exactly the end";
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(move.IsActive()) << "killed once complete";
  world.Frames(10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameShowsItsStartThenAndCountsTimeFromIt) {
  value = 2;
  int64_t madeIn = 0;
  std::vector<int64_t> updates;
  AddProbe(mover, [&](Probe& p) {
    p.onUpdate = [&](Probe&) {
      // The probe updates in each frame, but the tween must be made just once, in frame 10.
      if (world.clock().frameCount() != 10) return;
      madeIn = world.clock().frameCount();
      ValueTween(8, 1).OnUpdate([&] { updates.push_back(world.clock().frameCount()); });
      // Had the start been read when the tween was made, it would be 2, and the value after 30
      // more frames would be 5 instead of 6.5.
      value = 5;  // the start is read when the tween starts, later in this frame
    };
  });
  world.Frames(10);
  EXPECT_EQ(value, 5) << "shows its start in the frame it was made in";
  ASSERT_THAT(updates, ElementsAre(10));
  world.Frames(30);
  // Halfway from 5 to 8: 5 + 3 * 0.5 = 6.5.
  EXPECT_NEAR(value, 6.5f, 1e-4);
  world.Frames(29);
  EXPECT_LT(value, 8);
  world.Frame();
  EXPECT_EQ(value, 8);
  // Made in frame 10 and one second long, it ends in frame 70, with no frame lost to having been
  // made in the middle of one.
  EXPECT_EQ(updates.back(), madeIn + 60);
}

TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroRealTimeOnesGoOn) {
  float real = 0;
  ValueTween(1, 1);
  int realUpdates = 0;
  tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1)
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .OnUpdate([&] { ++realUpdates; });
  int gameUpdates = 0;
  // This tween moves nothing; it is here to count the updates a game-time tween gets.
  tweens.To([] { return 0.0f; }, [](float) {}, 1.0f, 1).OnUpdate([&] { ++gameUpdates; });
  world.Frames(15);
  EXPECT_NEAR(value, 0.25f, 1e-4);
  EXPECT_NEAR(real, 0.25f, 1e-4);

  world.clock().timeScale = 0;
  // Cleared so that the counts below cover just the frames in which game time stands still.
  gameUpdates = realUpdates = 0;
  world.Frames(30);
  EXPECT_NEAR(value, 0.25f, 1e-4) << "paused with the game clock";
  EXPECT_EQ(gameUpdates, 0) << "no updates while the clock stands";
  // Real time has seen 15 + 30 = 45 frames, which is 0.75 s.
  EXPECT_NEAR(real, 0.75f, 1e-4);
  EXPECT_EQ(realUpdates, 30);

  world.clock().timeScale = 0.5f;
  world.Frames(30);
  // At half speed, 30 frames add 0.25 s to the 0.25 s from before the pause.
  EXPECT_NEAR(value, 0.5f, 1e-4) << "at half speed";
  EXPECT_EQ(real, 1) << "finished";
}

TEST_F(TweenTest, ADelayHoldsTheStartAndPushesTheEnd) {
  value = 1;
  int updates = 0, completes = 0;
  ValueTween(3, 1).SetDelay(0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  world.Frames(29);
  // No update is reported while the delay runs, and the value is left alone, so the change below
  // is not overwritten.
  EXPECT_EQ(updates, 0);
  value = 2;  // read at the end of the delay
  world.Frame();
  // The frame that ends the delay, frame 30, already counts as an update and shows the start.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(value, 2);
  world.Frames(30);
  // From the 2 read after the delay, not the 1 from before it: halfway to 3 is 2.5.
  EXPECT_NEAR(value, 2.5f, 1e-4);
  world.Frames(29);
  EXPECT_EQ(completes, 0);
  world.Frame();  // 1.5 s
  EXPECT_EQ(value, 3);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, ValuesOfEachKindMoveAlongTheirEaseToTheirExactEnd) {
  float number = 0.1f;
  Vec2 point{1, 1};
  Color colour = Color::Black();
  float offset = 2;
  tweens.To([&] { return number; }, [&](float v) { number = v; }, 0.7f, 1).SetEase(Ease::InQuad);
  tweens.To([&] { return point; }, [&](Vec2 v) { point = v; }, Vec2{3, -1}, 1).SetEase(Ease::Linear);
  // The interpolation function is passed in here, so a type can be tweened by supplying its own.
  // Alpha goes along with the colour channels.
  DOTween::To([&] { return colour; }, [&](Color c) { colour = c; }, Color(1, 0.5f, 0, 0), 1, Color::Lerp)
      .SetEase(Ease::Linear);
  tweens.To([&] { return offset; }, [&](float v) { offset = v; }, 5.0f, 1)
      .SetRelative()
      .SetEase(Ease::Linear);
  world.Frames(30);
  // InQuad at 0.5 is 0.25, so a quarter of the way from 0.1 to 0.7: 0.1 + 0.6 * 0.25 = 0.25.
  EXPECT_NEAR(number, 0.1f + 0.6f * 0.25f, 1e-5);
  EXPECT_NEAR(point.x, 2, 1e-5);
  EXPECT_NEAR(point.y, 0, 1e-5);
  EXPECT_NEAR(colour.r, 0.5f, 1e-5);
  EXPECT_NEAR(colour.g, 0.25f, 1e-5);
  EXPECT_NEAR(colour.a, 0.5f, 1e-5);
  EXPECT_NEAR(offset, 4.5f, 1e-5) << "relative: from 2 by 5";
  world.Frames(30);
  // The ends are compared exactly, so the last step may not leave an interpolation error behind.
  EXPECT_EQ(number, 0.7f);
  EXPECT_EQ(point, Vec2(3, -1));
  EXPECT_EQ(colour, Color(1, 0.5f, 0, 0));
  EXPECT_EQ(offset, 7);
}

TEST_F(TweenTest, TransformTweensMoveScaleAndTurnInTheirOwnSpaces) {
  // A parent that is moved and scaled makes world and local values differ: the child at local (1,
  // 0) stands at 10 + 2 * 1 = 12 in the world, so a tween working in the wrong space misses its
  // row.
  GameObject* parent = world.CreateGameObject("Parent");
  parent->transform.localPosition = {10, 0};
  parent->transform.localScale = {2, 2};
  struct Case {
    const char* name;
    std::function<Tween(Transform&)> make;
    std::function<Vec2(Transform&)> read;
    float parentTurn;  // degrees
    Vec2 halfway, end;
  };
  // With the parent turned by 30, DORotate to 90 in the world ends at 90 - 30 = 60 locally.
  // DOLocalRotate to 720 makes both full turns and does not take the short way: 360 locally at the
  // halfway point, which is 390 in the world.
  const Case cases[] = {
      {"DOMove",
       [](Transform& t) {
         return DOMove(t, {14, 4}, 1);
       },
       [](Transform& t) { return t.position(); },
       0,
       {13, 2},
       {14, 4}},
      {"DOMoveX",
       [](Transform& t) { return DOMoveX(t, 16, 1); },
       [](Transform& t) { return t.position(); },
       0,
       {14, 0},
       {16, 0}},
      {"DOMoveY",
       [](Transform& t) { return DOMoveY(t, -2, 1); },
       [](Transform& t) { return t.position(); },
       0,
       {12, -1},
       {12, -2}},
      {"DOLocalMove",
       [](Transform& t) {
         return DOLocalMove(t, {3, 2}, 1);
       },
       [](Transform& t) { return t.localPosition; },
       0,
       {2, 1},
       {3, 2}},
      {"DOLocalMoveX",
       [](Transform& t) { return DOLocalMoveX(t, -1, 1); },
       [](Transform& t) { return t.localPosition; },
       0,
       {0, 0},
       {-1, 0}},
      {"DOLocalMoveY",
       [](Transform& t) { return DOLocalMoveY(t, 4, 1); },
       [](Transform& t) { return t.localPosition; },
       0,
       {1, 2},
       {1, 4}},
      {"DOScale",
       [](Transform& t) {
         return DOScale(t, {3, 0}, 1);
       },
       [](Transform& t) { return t.localScale; },
       0,
       {2, 0.5f},
       {3, 0}},
      {"DOScale uniform",
       [](Transform& t) { return DOScale(t, 0.0f, 1); },
       [](Transform& t) { return t.localScale; },
       0,
       {0.5f, 0.5f},
       {0, 0}},
      {"DORotate",
       [](Transform& t) { return DORotate(t, 90, 1); },
       [](Transform& t) {
         // Packs the world and local angles into one Vec2, so that rotation rows share the
         // comparison below with the others.
         return Vec2{t.rotation(), t.localRotation};
       },
       30,
       {60, 30},
       {90, 60}},
      {"DOLocalRotate",
       [](Transform& t) { return DOLocalRotate(t, 720, 1); },
       [](Transform& t) {
         return Vec2{t.rotation(), t.localRotation};
       },
       30,
       {390, 360},
       {750, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parent->transform.localRotation = c.parentTurn;
    // A new child for each case, so that each starts from the same place, scale and angle,
    // untouched by the case before.
    GameObject* child = world.CreateGameObject("Child", parent);
    child->transform.localPosition = {1, 0};
    // Replaces the default ease, so that the halfway column is the plain midpoint.
    c.make(child->transform).SetEase(Ease::Linear);
    world.Frames(30);
    Vec2 halfway = c.read(child->transform);
    EXPECT_NEAR(halfway.x, c.halfway.x, 1e-3);
    EXPECT_NEAR(halfway.y, c.halfway.y, 1e-3);
    world.Frames(30);
    Vec2 end = c.read(child->transform);
    EXPECT_NEAR(end.x, c.end.x, 1e-4);
    EXPECT_NEAR(end.y, c.end.y, 1e-4);
    world.Destroy(child);
  }
}

struct LoopCase {
  const char* name;
  LoopType type;
  std::vector<std::pair<int, float>> framesAndValues;  // frames run so far (60 a second) → value
};

TEST_F(TweenTest, EndlessLoopsRestartFromTheStartOrPlayBackwards) {
  // The loops differ on the boundary. At frame 60, Restart already shows the start of the next
  // pass, 0, while Yoyo shows its turning point, 1. At frame 75, Restart is at 0.25 going up and
  // Yoyo at 0.75 coming down.
  const LoopCase cases[] = {
      {"Restart", LoopType::Restart, {{15, 0.25f}, {59, 59 / 60.0f}, {60, 0}, {75, 0.25f}, {150, 0.5f}}},
      {"Yoyo", LoopType::Yoyo, {{15, 0.25f}, {60, 1}, {75, 0.75f}, {120, 0}, {150, 0.5f}, {195, 0.75f}}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0;
    int steps = 0, completes = 0;
    Tween loop = ValueTween(1, 1).SetLoops(-1, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      ++completes;
    });
    int frames = 0;
    for (auto [frame, expected] : c.framesAndValues) {
      // The table counts frames from the start of the case, so just the difference is run.
      world.Frames(frame - frames);
      frames = frame;
      EXPECT_NEAR(value, expected, 1e-4) << "after " << frame << " frames";
      // Whole division counts the finished passes: 59 / 60 is 0, 60 / 60 is 1 and 150 / 60 is 2. A
      // step is therefore due in the boundary frame itself.
      EXPECT_EQ(steps, frame / 60) << "after " << frame << " frames";
    }
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_TRUE(std::isinf(loop.Duration()));
    EXPECT_EQ(loop.CompletedLoops(), frames / 60);
    // An endless tween does not stop by itself. Left alive, it would write value during the next
    // case and call back into counters that end with this pass of the loop.
    loop.Kill();
  }
}

TEST_F(TweenTest, AFiniteYoyoEndsWhereItStartedAfterAllItsLoops) {
  int completes = 0;
  // Four passes of 0.5 s take 120 frames. Frame 45 is halfway back in the second pass, and as the
  // number of passes is even, the value ends at its start.
  ValueTween(1, 0.5f).SetLoops(4, LoopType::Yoyo).OnComplete([&] { ++completes; });
  world.Frames(45);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  world.Frames(74);
  EXPECT_EQ(completes, 0);
  world.Frame();  // 2 s
  EXPECT_EQ(value, 0);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RewindShowsTheStartPausedAndRestartPlaysAgainDelayIncluded) {
  int completes = 0;
  Tween tween = ValueTween(1, 1).SetDelay(0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
  // The 0.5 s delay and the 1 s tween together make 90 frames.
  world.Frames(90);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(tween.IsActive()) << "kept: no auto kill";
  EXPECT_TRUE(tween.IsComplete());

  tween.Rewind();
  EXPECT_EQ(value, 0) << "the start values at once";
  EXPECT_FALSE(tween.IsPlaying());
  world.Frames(60);
  EXPECT_EQ(value, 0) << "paused";

  tween.Play();
  world.Frames(30);
  EXPECT_EQ(value, 0) << "the delay is waited again";
  world.Frames(30);
  EXPECT_NEAR(value, 0.5f, 1e-4);

  // Called halfway through the second run. That run never completes, so the count at the end is 2
  // and not 3.
  tween.Restart(false);
  EXPECT_EQ(value, 0);
  world.Frames(30);
  EXPECT_NEAR(value, 0.5f, 1e-4) << "without its delay this time";
  world.Frames(30);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, PauseHoldsTheValueAndPlayGoesOnFromThere) {
  int updates = 0;
  Tween tween = ValueTween(1, 1).OnUpdate([&] { ++updates; });
  world.Frames(30);
  tween.Pause();
  updates = 0;
  // Long enough for the tween to have ended if the pause had not held.
  world.Frames(60);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  EXPECT_EQ(updates, 0);
  // Resumes the paused tween, which has 30 of its 60 frames left; the 60 frames spent paused do
  // not count.
  tween.TogglePause();
  world.Frames(29);
  EXPECT_LT(value, 1);
  world.Frame();
  EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
  struct Case {
    const char* name;
    std::function<void(Tween&)> act;
    float value;
    int completes, kills;
    bool active;
  };
  // Kill alone leaves the halfway value and skips OnComplete. Kill(true) and Complete have the
  // same outcome here, because auto kill ends a completed tween. Without auto kill, Complete
  // leaves the tween active and OnKill does not run.
  const Case cases[] = {
      {"Kill", [](Tween& t) { t.Kill(); }, 0.5f, 0, 1, false},
      {"Kill(complete)", [](Tween& t) { t.Kill(true); }, 1, 1, 1, false},
      {"Complete", [](Tween& t) { t.Complete(); }, 1, 1, 1, false},
      {"Complete, kept", [](Tween& t) { t.SetAutoKill(false).Complete(); }, 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0;
    int completes = 0, kills = 0;
    Tween tween = ValueTween(1, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    world.Frames(30);
    c.act(tween);
    EXPECT_NEAR(value, c.value, 1e-4);
    // Runs past the frame where the tween would have ended, to catch a late write or a second
    // callback.
    world.Frames(60);
    EXPECT_NEAR(value, c.value, 1e-4) << "nothing moves it any more";
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, c.kills);
    EXPECT_EQ(tween.IsActive(), c.active);
    // Must come after the check of kills, since killing the kept tween calls OnKill, and before
    // the counters it captures go out of scope.
    tween.Kill();  // the kept one too, before the next case
  }
}

TEST_F(TweenTest, CompleteIsIgnoredForAnEndlessLoop) {
  int completes = 0;
  Tween tween = ValueTween(1, 1).SetLoops(-1).OnComplete([&] { ++completes; });
  world.Frames(30);
  // An endless loop has no end to jump to, so the call changes nothing and the tween plays on.
  tween.Complete();
  EXPECT_NEAR(value, 0.5f, 1e-4);
  EXPECT_TRUE(tween.IsPlaying());
  // The kill still takes effect, but the request to complete first is dropped, so OnComplete does
  // not run.
  tween.Kill(true);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatObjectsTweens) {
  GameObject* other = world.CreateGameObject("Other");
  Tween move = DOMove(mover->transform, {1, 0}, 1);
  Tween scale = DOScale(mover->transform, 2.0f, 1);
  // A tween of a plain value belongs to no object until SetTarget ties it to one. The transform
  // tweens above count as the mover's without that call.
  Tween marked = ValueTween(1, 1).SetTarget(mover);
  Tween elsewhere = DOMove(other->transform, {1, 0}, 1);
  world.Frames(30);
  // Returns how many tweens it ended: the move, the scale and the marked one. The flag takes each
  // to its end first.
  EXPECT_EQ(tweens.Kill(mover, true), 3);
  EXPECT_EQ(mover->transform.position(), Vec2(1, 0)) << "completed first";
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(move.IsActive() || scale.IsActive() || marked.IsActive());
  EXPECT_TRUE(elsewhere.IsPlaying());
  EXPECT_EQ(DOTween::Kill(other), 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedIsKilledWithoutTouchingIt) {
  // Destroyed between frames: the object is deleted at once.
  int completes = 0, kills = 0;
  Tween move = DOMove(mover->transform, {1, 0}, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  world.Frames(30);
  world.Destroy(mover);
  world.Frames(60);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(completes, 0);
  // OnKill runs even when the loss of the object ends the tween, while OnComplete does not, as the
  // end was not reached.
  EXPECT_EQ(kills, 1);
  move.Complete();  // a stale handle does nothing
  move.Restart();

  // Destroyed during a frame: the object lives to the end of it, but the tween stops that frame.
  GameObject* doomed = world.CreateGameObject("Doomed");
  std::vector<int64_t> writes;
  tweens.To([] { return 0.0f; }, [&](float) { writes.push_back(world.clock().frameCount()); }, 1.0f, 1)
      .SetTarget(doomed);
  // The next frame to run, in which the new tween starts and makes its first write.
  int64_t first = world.clock().frameCount() + 1;
  AddProbe(doomed, [&](Probe& p) {
    p.onUpdate = [&](Probe& self) {
      // The object's update comes before the tweens' in a frame, so the tween finds its target
      // destroyed in this same frame and does not write again; its last write is one frame
      // earlier.
      if (world.clock().frameCount() == first + 10) world.Destroy(self.gameObject());
    };
  });
  world.Frames(20);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back(), first + 9);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrOthers) {
  float other = 0;
  Tween self;
  self = ValueTween(1, 1).OnUpdate([&] {
    // The limit lies between frame 29, about 0.483, and frame 30, 0.5, so rounding cannot shift
    // the frame.
    if (value >= 0.49f) self.Kill();  // in frame 30
  });
  // Declared ahead of the callback that captures it by reference, and assigned before the first
  // frame. The tween that kills it is made first and so updates first.
  Tween victim;
  tweens.To([] { return 0.0f; }, [](float) {}, 1.0f, 0.25f).OnComplete([&] { victim.Kill(); });
  int otherUpdates = 0;
  victim = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 2)
               .SetEase(Ease::Linear)
               .OnUpdate([&] { ++otherUpdates; });
  world.Frames(15);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(otherUpdates, 14) << "killed by a tween updated before it, in frame 15, it skipped that frame";
  // 14 updates of a tween lasting 2 s, or 120 frames, give 14 / 120.
  EXPECT_NEAR(other, 14 / 120.0f, 1e-5);
  world.Frames(30);
  EXPECT_EQ(otherUpdates, 14);
  EXPECT_FALSE(self.IsActive());
  EXPECT_NEAR(value, 0.5f, 1e-4) << "stopped where it killed itself";

  // Everything, from inside an update.
  ValueTween(2, 1);
  // Kills all tweens while they are being updated, the calling one included, so the update has to
  // cope with its own tweens going away.
  Tween all = ValueTween(3, 1).OnUpdate([&] { tweens.KillAll(); });
  world.Frames(2);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_FALSE(all.IsActive());
}

TEST_F(TweenTest, ACallbackMayStartTheNextTweenWhichStartsInTheSameUpdate) {
  std::vector<std::string> notes;
  ValueTween(1, 0.5f).OnComplete([&] {
    notes.push_back("first done at " + std::to_string(world.clock().frameCount()));
    // Made inside a callback, in the middle of an update. It starts from the 1 just reached and
    // counts its 30 frames from frame 30, so the chain loses no frame and ends at 60.
    ValueTween(0, 0.5f)
        .OnUpdate([&] {
          // Lets just the first update through: after it, the list holds two notes.
          if (notes.size() == 1)
            notes.push_back("second starts at " + std::to_string(world.clock().frameCount()));
        })
        .OnComplete([&] { notes.push_back("second done at " + std::to_string(world.clock().frameCount())); });
  });
  world.Frames(60);
  EXPECT_THAT(notes, ElementsAre("first done at 30", "second starts at 30", "second done at 60"));
  EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, AFailingCallbackIsReportedAndTheTweenGoesOn) {
  LogCapture log;
  int completes = 0;
  // The exception is logged in each update, but the value still reaches its end on frame 6 and
  // OnComplete runs.
  ValueTween(1, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
  // A failing setter is treated more strictly than a failing callback: the tween is killed. A
  // single log entry after six frames shows that it was not tried again.
  tweens.To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1);
  world.Frames(6);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(log.Contains("a tween's OnUpdate failed: boom"));
  EXPECT_EQ(log.Count("a tween failed and was killed: bad setter"), 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenLifetimeTest, KilledTweensLetGoOfTheirCallbacksAndHandlesOutliveTheWorld) {
  // Its use count tells how many live copies of the callbacks remain: 1 means that just this
  // variable is left.
  auto held = std::make_shared<int>(0);  // stands for what a callback captures
  Tween outliving;
  {
    World world;
    Tween self = DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1);
    // Such a cycle would keep the tween's callbacks alive for good if a kill did not drop them.
    self.OnUpdate([self, held] {});  // a cycle: the tween holds a handle to itself
    self.OnComplete([&self, held] { self.Kill(); });
    self.Kill();
    world.Frame();
    EXPECT_EQ(held.use_count(), 1) << "the killed tween dropped its callbacks";

    // Endless, so it is still playing when the World ends, and that end alone has to release its
    // callback.
    outliving = DOTween::Sequence()
                    .Append(DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1))
                    .OnComplete([held] {})
                    .SetLoops(-1);
    world.Frames(3);
    // This variable and the copy in OnComplete.
    EXPECT_EQ(held.use_count(), 2);
  }
  EXPECT_EQ(held.use_count(), 1) << "the World's end dropped the callbacks of what was still live";
  EXPECT_FALSE(outliving.IsActive());
  // With the World gone, the handle refers to nothing live, and each of these calls must return
  // without effect.
  outliving.Restart();
  outliving.Complete();
  outliving.Kill();
  EXPECT_THROW(DOTween::Sequence(), std::logic_error) << "no World to tween in";
}

}  // namespace
}  // namespace engine::test
