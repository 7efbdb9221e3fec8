// The tutorial: shown only in the first three levels and hidden when the rope goes live; a lone
// hand drawing, returning and pausing forever; a hand of a several-hand tutorial drawing once and
// again from the start each time it is re-activated; the hand out of the way while the player draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/core/MsgBus.h"
#include "game/ui/CheckToShowTutorial.h"
#include "game/ui/TutoHand.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kTol = 1e-4f;  // world units

// A tutorial root with one hand drawing from (−1, −2) to (2, 1), as a level template writes it.
constexpr const char* kTutorial = R"({"name": "Tutorial", "components": [{"type": "CheckToShowTutorial"}],
  "children": [
    {"id": "from", "name": "Start", "position": [-1, -2]},
    {"id": "to", "name": "End", "position": [2, 1]},
    {"id": "stroke", "name": "Line", "components": [{"type": "LineRenderer"}]},
    {"name": "HandRig", "components": [{"type": "TutoHand", "startPoint": "#from", "endPoint": "#to",
      "line": "#stroke", "hand": "#hand", "IsMultiple": false}],
     "children": [{"id": "hand", "name": "Hand"}]}]})";

class TutorialTest : public ::testing::Test {
 protected:
  static constexpr engine::Vec2 kStart{-1, -2}, kEnd{2, 1};

  void SetUp() override { RegisterGameComponents(); }

  // A fresh world with a bus and the tutorial placed at stored level `level`; its first frame run.
  void Place(int level, bool multiple = false) {
    world.reset();
    world = std::make_unique<engine::World>();
    engine::Prefs::SetInt("Level", level);
    world->CreateGameObject("MsgBus")->AddComponent<MsgBus>();
    auto json = nlohmann::json::parse(kTutorial);
    json["children"][3]["components"][0]["IsMultiple"] = multiple;
    auto tutorial = engine::Template::FromJson(json, "tutorial", &world->assets());
    root = world->Instantiate(*tutorial);
    hand = &root->transform.GetChild(3).GetChild(0).gameObject();
    rig = &root->transform.GetChild(3).gameObject();
    line = root->transform.GetChild(2).gameObject().GetComponent<engine::LineRenderer>();
    world->Frame();
    t0 = Now();
  }
  double Now() const { return world->clock().timeAsDouble(); }
  // Frames up to the last one at or before `seconds` into the hand's timeline.
  void RunTo(double seconds) {
    while (Now() + kFrame <= t0 + seconds + 1e-9) world->Frame();
  }
  ::testing::AssertionResult At(engine::Vec2 p, engine::Vec2 q) {
    if (std::abs(p.x - q.x) <= kTol && std::abs(p.y - q.y) <= kTol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << p.x << ", " << p.y << ") is not (" << q.x << ", " << q.y << ")";
  }
  engine::Vec2 HandAt() { return hand->transform.position(); }
  float FromStart(engine::Vec2 p) { return (p - kStart).Length(); }

  struct Seen {  // the tutorial as one frame drew it
    bool hand, line;
    engine::Vec2 at;
  };
  // The finger down at `screen` (pixels of the 540 × 960 headless screen) for `seconds`, then up;
  // each of those frames goes to `held`.
  void Press(engine::Vec2 screen, double seconds) {
    auto& input = engine::InputSystem::Of(*world).Scripted();
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    input.Hold(screen, frames);
    input.Release();
    for (int i = 0; i < frames; ++i) {
      world->Frame();
      held.push_back({hand->activeSelf(), line->enabled(), HandAt()});
    }
  }
  // A UI panel over the lower half of the screen, as the HUD's buttons are.
  void PlacePanel() {
    engine::GameObject* canvas = world->CreateGameObject("Canvas");
    canvas->layer = engine::Layers::NameToLayer("UI");
    canvas->AddComponent<engine::RectTransform>()->referenceResolution = {540, 960};
    engine::GameObject* panel = world->CreateGameObject("Panel", canvas);
    panel->layer = canvas->layer;
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0.5f};
    rect->sizeDelta = {0, 0};
    rect->raycastTarget = true;
  }
  bool OnTheStroke(engine::Vec2 p) {  // strictly between the start and the end, on the segment
    engine::Vec2 d = kEnd - kStart, r = p - kStart;
    float along = (r.x * d.x + r.y * d.y) / (d.x * d.x + d.y * d.y);
    return along > 0.01f && along < 0.99f && std::abs(r.x * d.y - r.y * d.x) < 1e-3f;
  }

  engine::MemoryStore store;
  engine::ScopedPrefs prefs{store};
  std::unique_ptr<engine::World> world;
  engine::GameObject* root = nullptr;
  engine::GameObject* rig = nullptr;
  engine::Ref<engine::GameObject> hand;
  engine::Ref<engine::LineRenderer> line;
  double t0 = 0;
  std::vector<Seen> held;  // every frame with the finger down so far
};

TEST_F(TutorialTest, ItShowsInTheFirstThreeLevelsAndHidesWhenTheRopeGoesLive) {
  struct Case {
    int level;
    bool shown;
  } cases[] = {{0, true}, {2, true}, {3, false}, {10, false}};
  for (auto c : cases) {
    SCOPED_TRACE("stored level " + std::to_string(c.level));
    Place(c.level);
    EXPECT_EQ(root->activeSelf(), c.shown);
    MsgBus::_->DrawUp();
    EXPECT_FALSE(root->activeSelf());
  }
}

TEST_F(TutorialTest, ARemovedTutorialNoLongerListensToTheBus) {
  Place(0);
  const int listeners = MsgBus::_->OnDrawUp.count();
  world->Destroy(root);
  world->Frame();
  EXPECT_EQ(MsgBus::_->OnDrawUp.count(), listeners - 1);
  MsgBus::_->DrawUp();  // reaches nothing that is gone
}

TEST_F(TutorialTest, ALoneHandDrawsReturnsWithAnEmptyLineAndPausesEveryThreeSeconds) {
  Place(0);
  EXPECT_TRUE(At(HandAt(), kStart));
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_TRUE(At(line->GetPosition(0), kStart));
  EXPECT_TRUE(At(line->GetPosition(1), kStart));
  for (int loop = 0; loop < 3; ++loop) {
    SCOPED_TRACE("loop " + std::to_string(loop));
    const double s = 3.0 * loop;
    RunTo(s + 1);
    EXPECT_TRUE(OnTheStroke(HandAt()));
    EXPECT_TRUE(At(line->GetPosition(1), HandAt())) << "the line ends at the hand while it draws";
    EXPECT_TRUE(At(line->GetPosition(0), kStart));
    RunTo(s + 2);
    EXPECT_TRUE(At(HandAt(), kEnd));
    RunTo(s + 2.25);
    EXPECT_TRUE(OnTheStroke(HandAt())) << "on its way back";
    EXPECT_TRUE(At(line->GetPosition(1), kStart)) << "the line vanishes as the hand turns back";
    RunTo(s + 2.5);
    EXPECT_TRUE(At(HandAt(), kStart));
    RunTo(s + 2.9);
    EXPECT_TRUE(At(HandAt(), kStart)) << "the pause";
    EXPECT_TRUE(At(line->GetPosition(1), kStart));
    EXPECT_TRUE(hand->activeSelf()) << "a lone hand never hides";
  }
}

TEST_F(TutorialTest, AHandOfSeveralDrawsOnceAndAgainFromTheStartWhenReactivated) {
  Place(0, true);
  RunTo(0.5);
  EXPECT_TRUE(OnTheStroke(HandAt()));
  RunTo(1 - kFrame);
  EXPECT_TRUE(hand->activeSelf());
  RunTo(1);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_TRUE(At(HandAt(), kEnd));
  RunTo(3);
  EXPECT_FALSE(hand->activeSelf()) << "it draws once";

  rig->SetActive(false);
  rig->SetActive(true);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_TRUE(At(HandAt(), kStart));
  EXPECT_TRUE(At(line->GetPosition(1), kStart)) << "the line starts over with the stroke";
  t0 = Now();
  RunTo(0.5);
  EXPECT_TRUE(OnTheStroke(HandAt()));
  EXPECT_TRUE(At(line->GetPosition(1), HandAt()));
  RunTo(1);
  EXPECT_FALSE(hand->activeSelf());
}

// A press on the play area is the player drawing: the hand and its line step aside and stand still,
// and half a second (its pause) after the finger lifts the hand draws again from the start point.
TEST_F(TutorialTest, ALoneHandStepsAsideWhileThePlayerDrawsAndStartsOverAfterItsPause) {
  constexpr engine::Vec2 kPlayArea{270, 700};
  Place(0);
  RunTo(1);
  const engine::Vec2 before = HandAt();
  ASSERT_TRUE(OnTheStroke(before));
  Press(kPlayArea, 1);
  for (const Seen& f : held) {
    EXPECT_FALSE(f.hand) << "the hand shows over the player's stroke";
    EXPECT_FALSE(f.line) << "the demonstrated line shows over the player's stroke";
    EXPECT_TRUE(At(f.at, before)) << "the hand went on drawing behind the player's stroke";
  }

  const double lift = Now();
  RunTo(lift - t0 + 0.5 - kFrame);
  EXPECT_FALSE(hand->activeSelf()) << "back before its pause is over";
  RunTo(lift - t0 + 0.5 + kFrame);
  ASSERT_TRUE(hand->activeSelf());
  EXPECT_TRUE(line->enabled());
  EXPECT_LT(FromStart(HandAt()), 0.1f * FromStart(kEnd)) << "it starts over from the start point";
  EXPECT_TRUE(At(line->GetPosition(1), HandAt()));
  RunTo(Now() - t0 + 1);
  EXPECT_TRUE(OnTheStroke(HandAt())) << "it draws again";
  EXPECT_TRUE(At(line->GetPosition(1), HandAt()));
}

TEST_F(TutorialTest, APressOnTheUiIsNoStrokeAndTheHandGoesOnDrawing) {
  constexpr engine::Vec2 kOnPanel{270, 200};
  Place(0);
  PlacePanel();
  RunTo(0.5);
  Press(kOnPanel, 1);
  for (const Seen& f : held) {
    EXPECT_TRUE(f.hand);
    EXPECT_TRUE(f.line);
  }
  EXPECT_GT(FromStart(held.back().at), FromStart(held.front().at)) << "the hand stood still";
  EXPECT_TRUE(OnTheStroke(HandAt()));
}

TEST_F(TutorialTest, AHandOfSeveralThatHasDrawnStaysHiddenAfterThePlayersStroke) {
  Place(0, true);
  RunTo(1.5);
  ASSERT_FALSE(hand->activeSelf());
  Press({270, 700}, 0.5);
  EXPECT_FALSE(line->enabled());
  RunTo(Now() - t0 + 1);
  EXPECT_FALSE(hand->activeSelf()) << "it draws once per activation, not once per player stroke";
  EXPECT_TRUE(line->enabled()) << "its drawn line is back";
  EXPECT_TRUE(At(line->GetPosition(1), kEnd));
}

}  // namespace
