// Drawing a stroke in the real scene: how finger positions become points, which segments and starts
// are refused, the ink limit, and the frames around the release.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MsgBus.h"
#include "game/rope/RopeFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using lasso::test::kTol;
using lasso::test::Near;

using StrokeCaptureTest = lasso::test::RopeFixture;

const char* const kDrawUp = "<color=yellow>Draw UP</color>";
const char* const kDrawUpUpdate = "<color=red>Draw Up update</color>";
const char* const kDrawDown = "<color=blue>Draw DOWN</color>";

TEST_F(StrokeCaptureTest, OneFrameMoveIsSampledAtJointSpacingOrTakenAsIs) {
  // L and every move use quarter units, which map to whole pixels and back without error.
  const Vec2 L{-1.0f, -2.0f};
  struct Case {
    Vec2 move;
    int appended;
    Vec2 last;  // from L
  } cases[] = {
      {{1.0f, 0}, 4, {1.0f, 0}},                                              // lands on the finger
      {{0.9f, 0}, 3, {0.75f, 0}},                                             // 0.15 short of the finger
      {{0, -0.9f}, 3, {0, -0.75f}},      {{0.54f, 0.72f}, 3, {0.45f, 0.6f}},  // 0.9 along (0.6, 0.8)
      {{0.1f, 0}, 1, {0.1f, 0}},                                              // slow: the finger itself
      {{-0.2f, 0.1f}, 1, {-0.2f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "move (" << c.move.x << ", " << c.move.y << ")");
    Boot();
    HoldAt(L);  // press: the stroke starts, no point yet
    HoldAt(L);  // the first point
    ASSERT_EQ(rope().listPoint.size(), 1u);
    HoldAt(L + c.move);
    const auto& points = rope().listPoint;
    ASSERT_EQ(points.size(), 1u + c.appended);
    EXPECT_TRUE(Near(points.back(), L + c.last));
    if (c.appended > 1) {
      for (size_t i = 1; i < points.size(); ++i)
        EXPECT_NEAR(Vec2::Distance(points[i], points[i - 1]), rope().jointDistance, kTol) << "point " << i;
    }
    // The line shows exactly the accepted points.
    auto& line = *rope().currentLineRenderer;
    ASSERT_EQ(line.positionCount(), static_cast<int>(points.size()));
    EXPECT_TRUE(Near(line.GetPosition(line.positionCount() - 1), points.back()));
  }
}

TEST_F(StrokeCaptureTest, HoldingStillOrReturningToAnAcceptedPointAppendsNothing) {
  const Vec2 L{-1.0f, -2.0f};
  HoldAt(L);
  HoldAt(L);
  HoldAt(L + Vec2{1.0f, 0});  // four points, the last on the finger
  ASSERT_EQ(rope().listPoint.size(), 5u);
  for (int i = 0; i < 3; ++i) HoldAt(L + Vec2{1.0f, 0});
  EXPECT_EQ(rope().listPoint.size(), 5u);

  HoldAt(L + Vec2{0.75f, 0});  // an earlier point, not the last one
  EXPECT_EQ(rope().listPoint.size(), 5u);

  // After a move that stopped short, the first still frame takes the finger and the rest add nothing.
  HoldAt(L + Vec2{0.75f, 0.9f});
  ASSERT_EQ(rope().listPoint.size(), 8u);
  HoldAt(L + Vec2{0.75f, 0.9f});
  HoldAt(L + Vec2{0.75f, 0.9f});
  ASSERT_EQ(rope().listPoint.size(), 9u);
  EXPECT_TRUE(Near(rope().listPoint.back(), L + Vec2{0.75f, 0.9f}));
}

TEST_F(StrokeCaptureTest, SegmentsPassingWithinTheRopesHalfWidthOfAnObjectAreRefused) {
  // A 3-unit move to the right past a box; the rays run 0.06 either side of the path, from 0.06
  // beyond the finger to 0.12 short of the last point.
  const Vec2 L{-1.5f, 0}, P{1.5f, 0};
  struct Case {
    const char* name;
    float left, right, bottom, top;  // the box
    bool blocked;
  } cases[] = {
      {"edge 0.05 above", -0.5f, 0.5f, 0.05f, 0.45f, true},
      {"edge 0.07 above", -0.5f, 0.5f, 0.07f, 0.45f, false},
      {"edge 0.05 below", -0.5f, 0.5f, -0.45f, -0.05f, true},
      {"edge 0.07 below", -0.5f, 0.5f, -0.45f, -0.07f, false},
      // Narrower than the gap between the two rays and centred on the path: not seen.
      {"thin, between the rays", -0.5f, 0.5f, -0.05f, 0.05f, false},
      {"across, just beyond the finger", 1.53f, 1.6f, -0.3f, 0.3f, true},
      {"across, 0.05 to 0.1 past the last point", -1.45f, -1.4f, -0.3f, 0.3f, false},
      {"across, from 0.1 past the last point", -1.4f, -1.3f, -0.3f, 0.3f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    PlaceBox({c.left, c.bottom, c.right - c.left, c.top - c.bottom});
    HoldAt(L);
    HoldAt(L);
    ASSERT_EQ(rope().listPoint.size(), 1u);
    const float ink = rope().inkSlider->value();
    const size_t chain = rope().listTransform.size();
    HoldAt(P);
    auto& error = *rope().errorLine;
    ASSERT_EQ(error.positionCount(), 2);
    if (c.blocked) {
      EXPECT_EQ(rope().listPoint.size(), 1u);
      EXPECT_TRUE(Near(error.GetPosition(0), L));
      EXPECT_TRUE(Near(error.GetPosition(1), P));
      EXPECT_EQ(rope().inkSlider->value(), ink);
      EXPECT_EQ(rope().listTransform.size(), chain);
      // Back on a free path the stroke goes on from the last accepted point.
      HoldAt(L + Vec2{-0.1f, -0.2f});
      ASSERT_EQ(rope().listPoint.size(), 2u);
      EXPECT_TRUE(Near(rope().listPoint[1], L + Vec2{-0.1f, -0.2f}));
    } else {
      EXPECT_EQ(rope().listPoint.size(), 13u);
    }
    EXPECT_TRUE(Near(error.GetPosition(0), {0, 0}));
    EXPECT_TRUE(Near(error.GetPosition(1), {0, 0}));
  }
}

TEST_F(StrokeCaptureTest, WithTheInkUsedUpTheSliderShowsZeroAndTheErrorLineFollowsTheFinger) {
  rope().maxPointCount = 8;
  const Vec2 first{0, -1.3f};  // 2.1 above the anchor: seven nodes, a chain of eight
  HoldAt(first);
  HoldAt(first);
  EXPECT_FLOAT_EQ(rope().inkSlider->value(), 7.0f / 8.0f);  // measured before the nodes were made
  ASSERT_EQ(rope().listTransform.size(), 8u);

  for (Vec2 finger : {Vec2{0.5f, -1.3f}, Vec2{-0.5f, -1.0f}, Vec2{0.3f, 0.2f}}) {
    HoldAt(finger);
    EXPECT_EQ(rope().inkSlider->value(), 0.0f);
    auto& error = *rope().errorLine;
    EXPECT_TRUE(Near(error.GetPosition(0), first));
    EXPECT_TRUE(Near(error.GetPosition(1), finger));
    EXPECT_EQ(rope().listPoint.size(), 1u);
    EXPECT_EQ(rope().listTransform.size(), 8u);
  }
}

TEST_F(StrokeCaptureTest, TheLimitIsCheckedBeforeABatchSoOneBatchMayPassIt) {
  rope().maxPointCount = 8;
  HoldAt({0, -1.6f});
  HoldAt({0, -1.6f});  // 1.8 above the anchor: six nodes
  ASSERT_EQ(rope().listTransform.size(), 7u);
  HoldAt({0, -0.5f});  // a chain of 7 may still grow: four points, then four nodes at once
  EXPECT_EQ(rope().listTransform.size(), 11u);
  EXPECT_EQ(rope().listPoint.size(), 5u);
  HoldAt({0, 0.4f});
  EXPECT_EQ(rope().listTransform.size(), 11u);
  EXPECT_EQ(rope().listPoint.size(), 5u);
}

TEST_F(StrokeCaptureTest, ATouchOnAnObjectStartsNoStrokeUntilTheFingerSlidesOff) {
  PlaceBox({-0.5f, -1.5f, 1.0f, 1.0f});
  HoldAt({0, -1.0f});     // pressed on the box
  HoldAt({0.2f, -1.0f});  // still on it: each frame tries again
  EXPECT_TRUE(rope().listTransform.empty());
  EXPECT_EQ(log.Count(kDrawDown), 0);

  const Vec2 off{0.8f, -1.0f};
  HoldAt(off);
  EXPECT_EQ(log.Count(kDrawDown), 1);
  ASSERT_EQ(rope().listTransform.size(), 1u);
  EXPECT_EQ(rope().listTransform[0].get(), rope().start->gameObject());
  EXPECT_EQ(rope().listRig[0].get(), rope().start.get());
  EXPECT_TRUE(rope().listPoint.empty());
  HoldAt(off);
  ASSERT_EQ(rope().listPoint.size(), 1u);
  EXPECT_TRUE(Near(rope().listPoint[0], off));
}

TEST_F(StrokeCaptureTest, APressOnTheUiStartsNoStrokeHoweverLongItIsHeld) {
  // A screen-wide element on the scene's canvas, as a panel over the board would be.
  engine::GameObject* canvas = nullptr;
  for (auto& root : world->roots())
    if (root->name == "Canvas") canvas = root.get();
  ASSERT_NE(canvas, nullptr);
  engine::GameObject* panel = world->CreateGameObject("Panel", canvas);
  panel->layer = engine::Layers::NameToLayer("UI");
  auto* rect = panel->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  rect->raycastTarget = true;

  const Vec2 finger{0.8f, -1.0f};
  HoldAt(finger);  // the press lands on the panel
  for (Vec2 p : {finger, Vec2{0.8f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{-0.8f, 0.0f}}) HoldAt(p);
  EXPECT_TRUE(rope().listTransform.empty()) << "a press on the UI drew a stroke";
  EXPECT_EQ(log.Count(kDrawDown), 0);

  // The next press, off the UI, draws as usual.
  Release();
  panel->SetActive(false);
  HoldAt(finger);
  EXPECT_EQ(rope().listTransform.size(), 1u);
  EXPECT_EQ(log.Count(kDrawDown), 1);
}

TEST_F(StrokeCaptureTest, TheReleaseFrameOnlyHidesTheWarningAndTheRopeIsBuiltInTheNextFrame) {
  // Ready: an empty thin line and no outline yet.
  EXPECT_EQ(rope().currentLineRenderer->positionCount(), 0);
  EXPECT_FLOAT_EQ(rope().currentLineRenderer->startWidth, 0.12f);
  EXPECT_FALSE(rope().currentLineRenderer->useWorldSpace);
  EXPECT_FALSE(rope().edgeCollider->enabled());

  engine::GameObject* warning = world->CreateGameObject("WrongArea");
  rope().wrongAreaWarning = warning;
  for (Vec2 p : {Vec2{1.1f, -3.4f}, Vec2{1.1f, -2.4f}, Vec2{-1.0f, -2.4f}}) {
    HoldAt(p);
    HoldAt(p);
  }
  const size_t chain = rope().listTransform.size();
  ASSERT_GE(chain, 3u);

  Release();
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_TRUE(rope().isDraw);
  EXPECT_EQ(rope().listTransform.size(), chain);
  EXPECT_EQ(log.Count(kDrawUpUpdate), 0);
  EXPECT_EQ(log.Count(kDrawUp), 0);

  world->Frame();
  EXPECT_FALSE(rope().isDraw);
  EXPECT_EQ(rope().listTransform.back().get(), rope().start->gameObject());
  EXPECT_EQ(log.Count(kDrawUpUpdate), 1);
  EXPECT_EQ(log.Count(kDrawUp), 1);

  world->Frames(3);
  EXPECT_EQ(log.Count(kDrawUp), 1);
}

TEST_F(StrokeCaptureTest, AStrokeOfTwoChainEntriesMakesNoRopeAndItsNodeJoinsTheNextOne) {
  HoldAt({0, -2.8f});
  HoldAt({0, -2.8f});  // 0.6 above the anchor: one node
  ASSERT_EQ(rope().listTransform.size(), 2u);
  engine::Ref<engine::GameObject> leftover = rope().listTransform[1];
  Release();
  world->Frames(5);
  EXPECT_TRUE(rope().isDraw);
  EXPECT_EQ(rope().listTransform.size(), 2u);
  EXPECT_EQ(rope().endJoint(), nullptr);
  EXPECT_EQ(log.Count(kDrawUpUpdate), 0);
  EXPECT_EQ(log.Count(kDrawUp), 0);
  EXPECT_TRUE(Near(rope().errorLine->GetPosition(1), {0, 0}));
  ASSERT_TRUE(leftover);
  EXPECT_EQ(rope().points.size(), 1u);
  EXPECT_EQ(rope().colliders().size(), 1u);

  // The next stroke starts new lists, but the node stays in the builder's lists and goes live.
  DrawLoop();
  EXPECT_EQ(log.Count(kDrawUp), 1);
  ASSERT_TRUE(leftover);
  EXPECT_EQ(rope().points.front().body.get(), leftover->GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(rope().colliders().front().get(), leftover->GetComponent<engine::CircleCollider2D>());
  for (auto& node : rope().listTransform) EXPECT_NE(node.get(), leftover.get());
  world->Frames(8);
  EXPECT_TRUE(leftover->GetComponent<engine::CircleCollider2D>()->enabled());

  GameController::_->Replay();
  world->Frame();
  EXPECT_FALSE(leftover);
  EXPECT_TRUE(rope().currentLine->children().empty());
}

}  // namespace
