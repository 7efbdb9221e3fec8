// The object manager as referee of an attempt in the real scene: the empty-rope and trash rules once
// the rope is live, what disarms them, the final win test on a hand-built rope outline, and the
// loader's answer for levels without a manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ShapeRenderer.h"
#include "game/level/AttemptFixture.h"
#include "game/ui/UIController.h"

namespace {

using engine::Vec2;
using lasso::test::AttemptFixture;

using ObjManagerTest = AttemptFixture;

constexpr const char* kEmptyRope = "LOSE due to <b><color=red>EMPTY ROPE</color></b>";
constexpr double kHalfFrame = 1.0 / 120;

// A level with trash but no targets: the trash container stands off the origin, so its trash lies at
// (0, 3) in the scene only when positions are taken in scene space.
constexpr const char* kNoTargets = R"({
  "name": "NoTargets", "components": [{"type": "ObjManager", "trashContainer": "#trash"}],
  "children": [
    {"id": "trash", "name": "TrashContainer", "position": [10, 0], "children": [
      {"name": "Trash", "tag": "Trash", "layer": "Trash", "position": [-10, 3]}]}]})";

// A gem with no manager over it.
constexpr const char* kNoManager = R"({
  "name": "NoManager", "children": [
    {"name": "Gem", "tag": "Target", "layer": "Target", "position": [0, 1],
     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.22},
                    {"type": "testObj"}]}]})";

// Writes a line when the end of the attempt reaches it, to place that moment among the log lines.
class EndLogger : public engine::Component {
 public:
  void OnEnd(bool, float) { engine::Log::Info("end delivered"); }
};

// Runs an action from inside a frame, as a tap on a button does.
class TapOnce : public engine::Component {
 public:
  std::function<void()> action;

 protected:
  void Update() override {
    if (action) std::exchange(action, nullptr)();
  }
};

TEST_F(ObjManagerTest, TheManagerTakesOneTargetPerChildAndTheDirectChildrenOfTheTrashContainer) {
  StartAttempt(R"({
    "name": "Collect", "components": [{"type": "ObjManager", "trashContainer": "#trash"}],
    "children": [
      {"name": "A", "components": [{"type": "testObj"}]},
      {"name": "Wall"},
      {"name": "Group", "children": [
        {"name": "Plain", "children": [{"name": "B", "components": [{"type": "testObj"}]}]},
        {"name": "C", "components": [{"type": "testObj"}]}]},
      {"name": "D", "active": false, "components": [{"type": "testObj"}]},
      {"id": "trash", "name": "TrashContainer", "children": [
        {"name": "T1", "children": [{"name": "Lid"}]}, {"name": "T2"}]}]})");
  ASSERT_TRUE(ObjManager::_);
  std::vector<std::string> targets, trash;
  for (auto& t : manager().objs) targets.push_back(t ? t->gameObject()->name : "null");
  for (auto& t : manager().trashes) trash.push_back(t ? t->name : "null");
  EXPECT_EQ(targets, (std::vector<std::string>{"A", "B", "D"}))
      << "one per direct child, the first found depth first, hidden ones too";
  EXPECT_EQ(trash, (std::vector<std::string>{"T1", "T2"}));
  EXPECT_TRUE(manager().isEnd) << "disarmed until the rope is live";
}

TEST_F(ObjManagerTest, AnUntouchedLevelIsLostDetectEmptyRopeTimeAfterTheRopeWentLive) {
  struct Case {
    const char* level;  // null: the two-gem level
    float detectTime;   // GameController::DetectEmptyRopeTime, seconds
  } cases[] = {{nullptr, 2}, {kNoTargets, 2}, {nullptr, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level ? "no targets" : "two gems") + ", " + std::to_string(c.detectTime) + " s");
    StartAttempt(c.level ? c.level : lasso::test::kTwoGems);
    GameController::_->DetectEmptyRopeTime = c.detectTime;
    auto* logger = world->CreateGameObject("EndLogger")->AddComponent<EndLogger>();
    MsgBus::_->OnGameEnd.Subscribe(logger, &EndLogger::OnEnd);
    const double live = Now();
    DrawUp();
    EXPECT_EQ(log.Count("DrawUp ObjMng"), 1);
    EXPECT_FALSE(manager().isEnd);

    RunUntil(live + c.detectTime - kHalfFrame);
    EXPECT_TRUE(ends->ends.empty());
    RunUntil(live + c.detectTime + 2 * kFrame);
    ASSERT_EQ(ends->ends.size(), 1u);
    EXPECT_FALSE(ends->ends[0].isWin);
    EXPECT_GT(ends->ends[0].time, live + c.detectTime - kHalfFrame);
    EXPECT_TRUE(manager().isEnd) << "its own end handler disarms it";
    // The end is raised first; the line follows it.
    auto lines = log.Lines();
    auto at = [&](const std::string& line) {
      return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    ASSERT_LT(at(kEmptyRope), static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_LT(at("end delivered"), at(kEmptyRope));

    RunUntil(Now() + 1);
    EXPECT_EQ(ends->ends.size(), 1u);
    EXPECT_EQ(log.Count(kEmptyRope), 1) << "decided once";
  }
}

// The rope's outline as the rope writes it: from the anchor round and back to it. Its left edge is
// x = −2, its right edge x = 2, its bottom y = 0, its top y = 2.
const std::vector<Vec2> kOutline{{0, 0}, {2, 0}, {2, 2}, {-2, 2}, {-2, 0}, {0, 0}};

// Caught: touched by the rope or an "Obj" object, or lying inside the loop while the rope is still
// tightening towards it.
TEST_F(ObjManagerTest, OneCaughtTargetKeepsTheEmptyRopeRuleQuiet) {
  for (const char* how : {"Rope", "Obj", "inside the loop"}) {
    SCOPED_TRACE(how);
    StartAttempt();
    const bool inside = std::string(how) == "inside the loop";
    if (inside) {
      Target(1).transform().SetPosition({3, 1});  // only the first gem lies inside
      DragRope::_->listPoint = kOutline;
    }
    const double live = Now();
    DrawUp();
    RunUntil(live + 1);
    if (!inside) {
      ASSERT_GE(Touch(Target(0), how), 0);
    }
    ASSERT_EQ(Target(1).State, ObjState::Init);
    RunUntil(live + 4);  // the countdown to lose waits 5 s
    EXPECT_TRUE(ends->ends.empty());
    EXPECT_EQ(log.Count(kEmptyRope), 0);
    EXPECT_FALSE(manager().isEnd);
  }
}

// The lose screen names the player's mistake: trash their loop closed round, or trash from outside.
TEST_F(ObjManagerTest, TrashOnATargetLosesTheAttemptInTheFrameOfTheContact) {
  struct Case {
    const char* what;
    Vec2 trashAtDrawUp;  // the trash at (0, 3) lies outside kOutline
    LoseReason why;
  } cases[] = {
      {"trash outside the loop", {0, 3}, LoseReason::TrashHitGem},
      {"trash the loop closed round", {0, 1}, LoseReason::TrashInLoop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAttempt();
    manager().trashes[0]->transform.SetPosition(c.trashAtDrawUp);
    DragRope::_->listPoint = kOutline;
    const double live = Now();
    DrawUp();
    manager().trashes[0]->transform.SetPosition({0, 3});  // where it is at the hit does not matter
    RunUntil(live + 0.5);
    ASSERT_GE(Touch(Target(0), "Rope"), 0);  // the empty-rope rule is out of the way
    const double hit = Touch(Target(1), "Trash");
    ASSERT_GE(hit, 0);
    ASSERT_EQ(ends->ends.size(), 1u);
    EXPECT_FALSE(ends->ends[0].isWin);
    EXPECT_EQ(ends->ends[0].time, hit);
    EXPECT_EQ(MsgBus::_->loseReason(), c.why);
    EXPECT_TRUE(manager().isEnd);
    RunUntil(live + 3);
    EXPECT_EQ(ends->ends.size(), 1u);
    EXPECT_EQ(log.Count(kEmptyRope), 0);
  }
}

TEST_F(ObjManagerTest, TrashWhileDisarmedCountsInTheFirstFrameAfterTheRopeGoesLive) {
  struct Case {
    std::vector<std::string> before;  // contacts of the first gem before the rope is live
    bool lost;
  } cases[] = {
      {{"Trash"}, true},
      {{"Trash", "Obj"}, false},  // wrapped again: the trash rule has nothing to see
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lost ? "trash" : "trash, then an \"Obj\" object");
    StartAttempt();
    for (auto& tag : c.before) ASSERT_GE(Touch(Target(0), tag), 0);
    auto* picture = Target(0).gameObject()->GetComponent<engine::ShapeRenderer>();
    RunUntil(Now() + 0.5);
    EXPECT_TRUE(ends->ends.empty()) << "disarmed";
    EXPECT_LT(picture->color.a, 0.9f) << "the fade-out runs all the same";

    DrawUp();
    EXPECT_TRUE(ends->ends.empty()) << "not in the DrawUp call itself";
    const double live = Now();
    world->Frame();
    if (c.lost) {
      ASSERT_EQ(ends->ends.size(), 1u);
      EXPECT_FALSE(ends->ends[0].isWin);
      EXPECT_EQ(ends->ends[0].time, live + kFrame);
    } else {
      RunUntil(live + 3);
      EXPECT_TRUE(ends->ends.empty());
    }
  }
}

TEST_F(ObjManagerTest, TheEndAndTheWayHomeDisarmTheRules) {
  struct Case {
    const char* what;
    std::function<void()> disarm;
    int ends;  // ends heard in all
  } cases[] = {
      {"a win decided elsewhere", [] { MsgBus::_->GameEnd(true, 0); }, 1},
      {"the way home", [] { UIController::_->BackToHome(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAttempt();
    const double live = Now();
    DrawUp();
    RunUntil(live + 1);
    c.disarm();
    EXPECT_TRUE(manager().isEnd);
    RunUntil(live + 3);
    ASSERT_GE(Touch(Target(0), "Trash"), 0);
    RunUntil(live + 3.5);
    EXPECT_EQ(log.Count(kEmptyRope), 0);
    EXPECT_EQ(static_cast<int>(ends->ends.size()), c.ends);
  }
}

TEST_F(ObjManagerTest, TheFinalWinTestLooksAtPositionsOnlyAndSaysWhatItFoundWrong) {
  struct Case {
    const char* what;
    std::vector<Vec2> outline;
    std::function<void()> arrange;
    bool won;
    LoseReason why;  // what the lose screen is told; trash is looked at before the gems
  } cases[] = {
      {"both gems in, the trash out", kOutline, nullptr, true, LoseReason::None},
      {"no rope", {}, nullptr, false, LoseReason::EmptyRope},
      {"no rope, a gem touched", {}, [this] { ASSERT_GE(Touch(Target(0), "Rope"), 0); }, false,
       LoseReason::GemGotAway},
      {"a loop round nothing", {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}}, nullptr, false, LoseReason::EmptyRope},
      {"a gem out", kOutline, [this] { Target(1).transform().SetPosition({3, 1}); }, false,
       LoseReason::GemGotAway},
      {"the trash in", kOutline, [this] { manager().trashes[0]->transform.SetPosition({0, 1}); },
       false, LoseReason::TrashInLoop},
      {"the trash on the right edge (inside)", kOutline,
       [this] { manager().trashes[0]->transform.SetPosition({2, 1}); }, false, LoseReason::TrashInLoop},
      {"the trash on the left edge (outside)", kOutline,
       [this] { manager().trashes[0]->transform.SetPosition({-2, 1}); }, true, LoseReason::None},
      {"the trash on the top edge (inside)", kOutline,
       [this] { manager().trashes[0]->transform.SetPosition({1, 2}); }, false, LoseReason::TrashInLoop},
      {"a gem faded out inside",
       kOutline,
       [this] {
         ASSERT_GE(Touch(Target(0), "Trash"), 0);
         RunUntil(Now() + 2.1);
         ASSERT_FALSE(Target(0).gameObject()->activeInHierarchy());
       },
       true, LoseReason::None},
      {"a gem out and the trash in", kOutline,
       [this] {
         Target(1).transform().SetPosition({3, 1});
         manager().trashes[0]->transform.SetPosition({0, 1});
       },
       false, LoseReason::TrashInLoop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAttempt();
    if (c.arrange) c.arrange();
    DragRope::_->listPoint = c.outline;
    EXPECT_EQ(manager().CheckFinalWin(), c.won);
    EXPECT_EQ(manager().FinalLoseReason(), c.why);
  }
}

TEST_F(ObjManagerTest, ALevelWithoutTargetsIsWonWhenNoTrashIsInside) {
  StartAttempt(kNoTargets);
  ASSERT_TRUE(manager().objs.empty());
  ASSERT_EQ(manager().trashes.size(), 1u);
  DragRope::_->listPoint = kOutline;  // the trash at (0, 3) lies above it
  EXPECT_TRUE(manager().CheckFinalWin());
  DragRope::_->listPoint = {{0, 0}, {2, 0}, {2, 4}, {-2, 4}, {-2, 0}, {0, 0}};
  EXPECT_FALSE(manager().CheckFinalWin());
}

TEST_F(ObjManagerTest, TheLoaderFindsTheManagerAgainOrCallsTheAttemptLost) {
  struct Case {
    const char* what;
    const char* level;  // placed after the start; null: none placed at all
    bool won;
  } cases[] = {
      {"no level placed yet", nullptr, false},
      {"a level without a manager", kNoManager, false},
      {"a level put in after the setup", kNoTargets, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.level) {
      StartAttempt(c.level);
    } else {
      LoadScene();
      log.Clear();
    }
    DragRope::_->listPoint = kOutline;
    EXPECT_EQ(LevelLoader::_->GetFinalWinState(), c.won);
    EXPECT_EQ(log.Count("<color=red>ObjM null</color>"), 1);
    if (c.won) {
      EXPECT_TRUE(LevelLoader::_->GetFinalWinState());
      EXPECT_EQ(log.Count("<color=red>ObjM null</color>"), 1) << "found once, kept";
    }
  }
}

TEST_F(ObjManagerTest, AReplayTappedInAFrameRegistersTheNewLevelsManager) {
  StartAttempt();
  engine::Ref<ObjManager> first = ObjManager::_;
  auto* tap = world->CreateGameObject("Tap")->AddComponent<TapOnce>();
  tap->action = [] { GameController::_->Replay(); };
  world->Frame();  // the tap: the old level goes at the end of this frame
  world->Frame();
  EXPECT_FALSE(first) << "the old level is gone";
  ASSERT_TRUE(LevelLoader::_->levelObj);
  ObjManager* placed = LevelLoader::_->levelObj->GetComponentInChildren<ObjManager>();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(ObjManager::_.get(), placed);
}

}  // namespace
