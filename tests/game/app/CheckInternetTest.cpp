// The connectivity gate on the manual clock (1/60 s of real time a frame): without a network it
// shows on the first frame and game time stands still (tweens, game-time waits, physics); when the
// network returns it hides within one check; Retry shows the spinner for 1 s of real time, or only
// checks when there is none; while it blocks the back key is its own and asks whether to leave.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "platform/Reachability.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/CheckInternet.h"
#include "tests/game/app/AppShellFixture.h"

namespace lasso::test {
namespace {

class CheckInternetTest : public AppShellFixture {
 protected:
  CheckInternetTest() {
    data.Write("scenes/Gate.json", R"({"name": "Gate", "objects": [
      {"id": "gate", "name": "Gate", "components": [
        {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
        {"type": "CheckInternet", "cg": "#gate", "loadingSpiner": "#spinner", "exitPanel": "#exit"}],
       "children": [{"id": "spinner", "name": "Spinner"}, {"id": "exit", "name": "Exit", "active": false}]},
      {"name": "Ball", "position": [0, 5], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}]}]})");
  }
  engine::CanvasGroup& Group() const { return *Find<engine::CanvasGroup>(); }
  bool Shown() const { return Group().alpha == 1 && Group().blocksRaycasts && Group().interactable; }
  bool HiddenAway() const { return Group().alpha == 0 && !Group().blocksRaycasts && !Group().interactable; }
  float BallY() const { return Find<engine::Rigidbody2D>()->position().y; }
  bool SpinnerShown() const { return ChildShown("Spinner"); }
  bool ExitShown() const { return ChildShown("Exit"); }
  bool ChildShown(const char* name) const {
    for (auto& r : world->roots())
      if (auto* s = r->FindChild(name)) return s->activeSelf();
    return false;
  }
  // One frame with the back key pressed; whether the game below heard it.
  bool PressBack() {
    engine::InputSystem& input = engine::InputSystem::Of(*world);
    input.Scripted().PressKey(engine::Key::Escape);
    world->Frame();
    const bool heard = input.GetKeyDown(engine::Key::Escape);
    world->Frame();  // and up again
    return heard;
  }
};

engine::Routine WaitGameSeconds(float seconds, bool& done) {
  co_await engine::WaitForSeconds{seconds};
  done = true;
}

TEST_F(CheckInternetTest, OfflineAtStartTheGateShowsOnTheFirstFrameAndGameTimeStandsStill) {
  engine::ScopedReachability offline(false);
  Start("Gate");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(world->clock().timeScale, 0);
  EXPECT_FALSE(SpinnerShown());
  float value = 0;
  engine::DOTween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
  bool waited = false;
  world->routines().Start(nullptr, WaitGameSeconds(0.5f, waited));
  const float y = BallY();
  const float gameTime = world->clock().time();
  Wait(3);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(waited);
  EXPECT_EQ(BallY(), y);
  EXPECT_EQ(world->clock().time(), gameTime);
  EXPECT_TRUE(Shown());

  // The network returns: within one check the gate hides and everything goes on.
  engine::Reachability::Force(true);
  int frames = 0;
  while (!HiddenAway() && frames < 120) world->Frame(), ++frames;
  EXPECT_LE(frames, 60);
  EXPECT_EQ(world->clock().timeScale, 1);
  Wait(1);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(waited);
  EXPECT_LT(BallY(), y - 1);
}

TEST_F(CheckInternetTest, WithANetworkTheGateStaysAwayAndPutsTheTimeScaleBackAtEveryCheck) {
  Start("Gate");
  EXPECT_TRUE(HiddenAway());
  world->clock().timeScale = 0.25f;
  Wait(1.1);
  EXPECT_EQ(world->clock().timeScale, 1);
  engine::ScopedReachability offline(false);  // the network goes
  Wait(1);
  EXPECT_TRUE(Shown());
}

// A browser tells the page when its network comes or goes: the gate follows in the next frame
// instead of at its next check, and only while it checks at all.
TEST_F(CheckInternetTest, ANetworkChangeTheDeviceReportsIsCheckedAtOnce) {
  engine::ScopedReachability offline(false);
  Start("Gate");
  ASSERT_TRUE(Shown());
  engine::Reachability::Force(true);  // unreported: seen only at the next check
  world->Frames(10);
  EXPECT_TRUE(Shown());
  engine::Reachability::NoteDeviceChange();
  world->Frame();
  EXPECT_TRUE(HiddenAway());
  EXPECT_EQ(world->clock().timeScale, 1);

  engine::Reachability::Force(false);
  engine::Reachability::NoteDeviceChange();
  world->Frame();
  EXPECT_TRUE(Shown());

  Find<CheckInternet>()->StopChecking();
  engine::Reachability::Force(true);
  engine::Reachability::NoteDeviceChange();
  world->Frames(3);
  EXPECT_TRUE(Shown()) << "a gate that stopped checking stays as it was";
}

TEST_F(CheckInternetTest, RetryWhileOfflineShowsTheSpinnerForOneRealSecondAndTheGateStays) {
  engine::ScopedReachability offline(false);
  Start("Gate");
  auto* gate = Find<CheckInternet>();
  gate->Retry();
  EXPECT_TRUE(SpinnerShown());
  Wait(0.95);
  EXPECT_TRUE(SpinnerShown());  // real time passes while game time stands still
  Wait(0.1);
  EXPECT_FALSE(SpinnerShown());
  EXPECT_TRUE(Shown());
  // A second retry before the first one's second is over keeps the spinner its own full second.
  gate->Retry();
  Wait(0.5);
  gate->Retry();
  Wait(0.75);
  EXPECT_TRUE(SpinnerShown());
}

TEST_F(CheckInternetTest, RetryWithoutASpinnerOnlyChecksAtOnce) {
  data.Write("scenes/Bare.json", R"({"name": "Bare", "objects": [
    {"id": "gate", "name": "Gate", "components": [{"type": "CanvasGroup"}, {"type": "CheckInternet", "cg": "#gate"}]}]})");
  engine::ScopedReachability offline(false);
  Start("Bare");
  EXPECT_TRUE(Shown());
  engine::Reachability::Force(true);
  Find<CheckInternet>()->Retry();  // no waiting for the next check
  EXPECT_TRUE(HiddenAway());
  EXPECT_EQ(world->clock().timeScale, 1);
}

TEST_F(CheckInternetTest, StoppedChecksLeaveTheGateAsItWas) {
  Start("Gate");
  auto* gate = Find<CheckInternet>();
  EXPECT_TRUE(gate->checking());
  gate->StopChecking();
  EXPECT_FALSE(gate->checking());
  engine::ScopedReachability offline(false);
  Wait(3);
  EXPECT_TRUE(HiddenAway());
}

TEST_F(CheckInternetTest, WhileItBlocksTheBackKeyAsksWhetherToLeaveAndTheGameHearsNoKey) {
  engine::ScopedReachability offline(false);
  Start("Gate");
  EXPECT_FALSE(ExitShown());
  EXPECT_FALSE(PressBack());
  EXPECT_TRUE(ExitShown());
  EXPECT_FALSE(PressBack()) << "pressed again, the question goes";
  EXPECT_FALSE(ExitShown());
  PressBack();
  ASSERT_TRUE(ExitShown());
  // YES leaves the game.
  Find<CheckInternet>()->ExitGame();
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Application::ResetQuit();
  // The network returns: the question goes with the gate, and the keys are the game's again.
  engine::Reachability::Force(true);
  Wait(1.05);
  EXPECT_TRUE(HiddenAway());
  EXPECT_FALSE(ExitShown());
  EXPECT_TRUE(PressBack());
  EXPECT_FALSE(ExitShown());
}

TEST_F(CheckInternetTest, WithANetworkTheBackKeyIsTheGames) {
  Start("Gate");
  EXPECT_TRUE(PressBack());
  EXPECT_FALSE(ExitShown());
}

}  // namespace
}  // namespace lasso::test
