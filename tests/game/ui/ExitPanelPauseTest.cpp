// The real scene's exit panel ("Leave the game?") holds game time however it opens and closes: the
// back key, its NO button's action, and the stack reset of an attempt starting behind it; the
// settings panel does not.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/core/GameController.h"
#include "game/core/GameSceneFixture.h"
#include "game/ui/UI_InGame.h"

namespace {

class ExitPanelPauseTest : public lasso::test::GameSceneFixture {
 protected:
  void Step(const std::string& step) {
    if (step == "back") {
      engine::InputSystem::Of(*world).Scripted().PressKey(engine::Key::Escape);
    } else if (step == "NO") {
      UI_InGame::_->ShowExitPanel(false);  // what the panel's NO button is bound to
    } else if (step == "start") {
      GameController::_->StartGame();
    } else if (step == "open settings") {
      UI_InGame::_->ShowSetting(true);
    } else {
      ADD_FAILURE() << "unknown step " << step;
    }
    world->Frames(2);  // a pressed key goes down and up again
  }
  // "E" while the exit panel shows, "paused" while game time stands still.
  std::string Seen() {
    const float before = world->clock().time();
    world->Frames(30);
    const bool stood = world->clock().time() == before;
    EXPECT_EQ(stood, world->clock().paused());
    return std::string(UI_InGame::_->panelExit->activeSelf() ? "E " : "- ") + (stood ? "paused" : "running");
  }
};

TEST_F(ExitPanelPauseTest, GameTimeStandsStillExactlyWhileTheExitPanelShows) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> steps;
  } cases[] = {
      {"back opens it, back closes it", {{"back", "E paused"}, {"back", "- running"}}},
      {"closed by NO, then back opens it again",
       {{"back", "E paused"}, {"NO", "- running"}, {"back", "E paused"}}},
      {"an attempt starts behind it: still paused until NO closes it",
       {{"back", "E paused"}, {"start", "E paused"}, {"back", "E paused"}, {"NO", "- running"}}},
      {"the settings panel does not pause", {{"open settings", "- running"}, {"back", "- running"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartScene();
    ASSERT_TRUE(UI_InGame::_ && UI_InGame::_->panelExit);
    EXPECT_EQ(Seen(), "- running");
    for (const auto& [step, expected] : c.steps) {
      Step(step);
      EXPECT_EQ(Seen(), expected) << "after " << step;
    }
  }
}

}  // namespace
