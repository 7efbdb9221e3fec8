// How the rope meets the attempt in the real scene: the end handed on once, the rope torn down on
// replay (with its pending collider switch) and on the way home, and drawing switched on at a start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/core/MsgBus.h"
#include "game/rope/RopeFixture.h"
#include "game/ui/UIController.h"
#include "game/ui/UI_InGame.h"

namespace {

using engine::Vec2;
using lasso::test::Near;

using RopeResetTest = lasso::test::RopeFixture;

TEST_F(RopeResetTest, TheEndIsLoggedAndHandedToTheEndScreenAndAnalytics) {
  struct Case {
    bool isWin;
    float delay;
    const char* line;
    bool decided;
    int state;  // UI_InGame: 0 none, 1 win, 2 lose
  } cases[] = {
      {false, 0, "End: <color=red>False</color> - <color=green>delay:0</color>", true, 2},
      {true, 0, "End: <color=red>True</color> - <color=green>delay:0</color>", true, 1},
      // No raiser asks for a delay; such an end is only logged.
      {true, 1.5f, "End: <color=red>True</color> - <color=green>delay:1.5</color>", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Boot();
    analytics.services.Clear();
    MsgBus::_->GameEnd(c.isWin, c.delay);
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(rope().isEnd, c.decided);
    EXPECT_TRUE(rope().isDraw) << "the end does not stop drawing";
    EXPECT_EQ(UI_InGame::_->state(), c.state);
    EXPECT_EQ(Events("event level_win").size(), c.decided && c.isWin ? 1u : 0u);
    EXPECT_EQ(Events("event level_lose").size(), c.decided && !c.isWin ? 1u : 0u);
  }
}

TEST_F(RopeResetTest, OnlyTheFirstEndOfAnAttemptGetsThrough) {
  DrawLoop();
  analytics.services.Clear();
  MsgBus::_->GameEnd(false, 0);
  MsgBus::_->GameEnd(true, 0);
  EXPECT_EQ(log.Count("End: <color=red>False</color> - <color=green>delay:0</color>"), 1);
  EXPECT_EQ(log.Count("End: <color=red>True</color> - <color=green>delay:0</color>"), 0);
  EXPECT_EQ(UI_InGame::_->state(), 2);
  EXPECT_EQ(Events("event level_lose").size(), 1u);
  EXPECT_EQ(Events("event level_win").size(), 0u);
  // The rope stays live behind the end screen.
  EXPECT_FALSE(rope().isDraw);
  EXPECT_FALSE(rope().listTransform.empty());
}

TEST_F(RopeResetTest, AReplayDestroysTheRopeAndSwitchesDrawingBackOn) {
  DrawLoop();
  MsgBus::_->GameEnd(true, 0);
  ASSERT_FALSE(rope().currentLine->children().empty());
  engine::Ref<engine::HingeJoint2D> endJoint = rope().endJoint();
  ASSERT_TRUE(endJoint);
  rope().inkSlider->SetValue(0.3f);

  GameController::_->Replay();
  world->Frame();
  EXPECT_EQ(log.Count("<color=#ababab>REPLAY</color>"), 1);
  EXPECT_EQ(log.Count("Start/replay: <color=green>Reset</color>"), 1);
  EXPECT_TRUE(rope().currentLine->children().empty());
  EXPECT_FALSE(endJoint) << "the anchor's joint goes with the rope";
  EXPECT_TRUE(rope().start) << "the anchor itself stays";
  EXPECT_TRUE(rope().listPoint.empty());
  EXPECT_TRUE(rope().listTransform.empty());
  EXPECT_TRUE(rope().listRig.empty());
  EXPECT_TRUE(rope().points.empty());
  EXPECT_TRUE(rope().colliders().empty());
  EXPECT_EQ(rope().currentLineRenderer->positionCount(), 0);
  EXPECT_FALSE(rope().edgeCollider->enabled());
  EXPECT_TRUE(rope().isDraw);
  EXPECT_FALSE(rope().isEnd);
  EXPECT_EQ(rope().inkSlider->value(), 1);

  // And the next attempt draws a rope of its own.
  DrawLoop();
  EXPECT_FALSE(rope().isDraw);
  EXPECT_EQ(log.Count("<color=yellow>Draw UP</color>"), 2);
}

TEST_F(RopeResetTest, AReplayJustAfterTheReleaseStopsThePendingColliderSwitch) {
  for (Vec2 p : {Vec2{1.1f, -3.4f}, Vec2{1.1f, -2.4f}, Vec2{-1.0f, -2.4f}, Vec2{-1.0f, -3.4f}}) {
    HoldAt(p);
    HoldAt(p);
  }
  Release();
  world->Frame();  // closed: the colliders are due 0.1 s from now
  ASSERT_FALSE(rope().isDraw);
  std::vector<engine::Ref<engine::CircleCollider2D>> old(rope().colliders().begin(),
                                                         rope().colliders().end());
  world->Frames(2);  // 0.05 s after the release
  for (auto& c : old) ASSERT_FALSE(c->enabled());
  GameController::_->Replay();
  for (auto& c : old) EXPECT_FALSE(c) << "destroyed with the rope";

  // A new stroke at once: its colliders must stay off while drawing, past the old switch's time.
  HoldAt({1.1f, -3.4f});
  for (int frame = 0; frame < 12; ++frame) {
    HoldAt({1.1f, -3.4f + 0.1f * frame});
    for (auto& c : rope().colliders()) EXPECT_FALSE(c->enabled()) << "frame " << frame;
  }
  EXPECT_FALSE(rope().colliders().empty());
}

TEST_F(RopeResetTest, AReplayAfterATooShortStrokeRemovesItsLeftoverNode) {
  HoldAt({0, -2.8f});
  HoldAt({0, -2.8f});  // one node: too short for a rope
  Release();
  world->Frames(2);
  ASSERT_EQ(rope().currentLine->children().size(), 1u);
  ASSERT_EQ(rope().points.size(), 1u);

  GameController::_->Replay();
  world->Frame();
  EXPECT_TRUE(rope().currentLine->children().empty());
  EXPECT_TRUE(rope().points.empty());
  EXPECT_TRUE(rope().colliders().empty());
  EXPECT_TRUE(rope().listTransform.empty());
  EXPECT_TRUE(rope().isDraw);
}

TEST_F(RopeResetTest, GoingHomeWhileDrawingDropsTheStrokeAndTheNextStartRefillsTheInk) {
  HoldAt({1.1f, -3.4f});
  HoldAt({1.1f, -3.4f});
  HoldAt({1.1f, -2.4f});
  ASSERT_FALSE(rope().currentLine->children().empty());
  const float ink = rope().inkSlider->value();
  ASSERT_LT(ink, 1);

  UIController::_->BackToHome();
  world->Frame();
  EXPECT_FALSE(rope().isDraw);
  EXPECT_TRUE(rope().isEnd);
  EXPECT_TRUE(rope().currentLine->children().empty());
  EXPECT_TRUE(rope().listTransform.empty());
  EXPECT_TRUE(rope().points.empty());
  EXPECT_EQ(rope().currentLineRenderer->positionCount(), 0);
  EXPECT_EQ(rope().inkSlider->value(), ink);

  // The finger still down on the board draws nothing at home.
  HoldAt({0, -2.4f});
  Release();
  world->Frames(3);
  EXPECT_TRUE(rope().listTransform.empty());
  EXPECT_TRUE(rope().currentLine->children().empty());
  EXPECT_EQ(rope().inkSlider->value(), ink);

  GameController::_->StartGame();
  EXPECT_TRUE(rope().isDraw);
  EXPECT_FALSE(rope().isEnd);
  EXPECT_EQ(rope().inkSlider->value(), 1);
}

}  // namespace
