// The pop-up panel stack in the real scene: back-key sequences over the settings and exit panels,
// the stack reset at an attempt's start, the settings body popping in, and a group entry (the
// shop's kind) fading out and bringing back its reference object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameController.h"
#include "game/core/GameSceneFixture.h"
#include "game/core/MsgBus.h"
#include "game/ui/UI_InGame.h"
#include "game/ui/UI_stack.h"

namespace {

// Each test runs on a freshly loaded GamePlay scene whose settings and exit panels are swapped for
// bare objects made in SetUp. Tests drive them through Step and Back, then read the result as one
// string from Shown.
class PanelStackTest : public lasso::test::GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    // Assigning the new world straight over the old one would construct the second while the first
    // is still alive, so the old one is destroyed first.
    world.reset();  // one World at a time (a table case sets up afresh)
    world = std::make_unique<engine::World>(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
    world->LoadScene("GamePlay");
    // Reuses the stack the scene registered, or adds one when the scene has none, so the tests
    // work either way.
    stack = UI_stack::_ ? UI_stack::_.get() : world->CreateGameObject("UIStack")->AddComponent<UI_stack>();
    UI_InGame& ui = *UI_InGame::_;
    ui.settingPanel = settings = world->CreateGameObject("Settings");
    settings->SetActive(false);
    ui.settingCg = group = settings->AddComponent<engine::CanvasGroup>();
    // The body is a child of the settings panel, so its scale can animate while the canvas group
    // on the parent decides separately whether the panel takes input.
    ui.mainSetting = body = world->CreateGameObject("Body", settings.get());
    ui.panelExit = exitPanel = world->CreateGameObject("Exit");
    exitPanel->SetActive(false);
    world->Frame();
  }

  // A press takes two frames, so two calls in a row count as two separate presses rather than one
  // long hold.
  void Back() {
    engine::InputSystem::Of(*world).Scripted().PressKey(engine::Key::Escape);
    world->Frame();  // the key goes down
    world->Frame();  // and up again
  }
  // Maps a table's words to the call a button would make. A misspelt step fails the test instead
  // of passing as a step that did nothing.
  void Step(const std::string& step) {
    if (step == "back")
      Back();
    else if (step == "open settings")
      UI_InGame::_->ShowSetting(true);
    else if (step == "close settings")
      UI_InGame::_->ShowSetting(false);
    else if (step == "close exit")
      UI_InGame::_->ShowExitPanel(false);
    else if (step == "start")
      GameController::_->StartGame();
    else
      ADD_FAILURE() << "unknown step " << step;
  }
  // Two flags, then a space and a name per stack entry. With both panels up and settings opened
  // last this gives "SE Exit Setting"; with nothing shown and an empty stack it gives "--".
  std::string Shown() {
    std::string s = std::string(settings->activeSelf() ? "S" : "-") + (exitPanel->activeSelf() ? "E" : "-");
    for (auto& tab : stack->tabs) s += " " + tab.TabName;
    return s;
  }

  engine::Ref<UI_stack> stack;
  engine::Ref<engine::GameObject> settings, body, exitPanel;
  engine::Ref<engine::CanvasGroup> group;
};

TEST_F(PanelStackTest, TheBackKeyClosesTheNewestPanelOrOpensTheExitPanel) {
  // After each step: settings shown (S), exit shown (E), then the stack's entries bottom to top.
  struct Case {
    const char* name;
    // Pairs of a step and the Shown string expected right after it.
    std::vector<std::pair<std::string, std::string>> steps;
  } cases[] = {
      {"settings, back", {{"open settings", "S- Setting"}, {"back", "--"}}},
      {"empty stack: back opens exit, back closes it, back opens it again",
       {{"back", "-E Exit"}, {"back", "--"}, {"back", "-E Exit"}}},
      {"exit by back, then an attempt starts: back is dead until the exit button closes it",
       {{"back", "-E Exit"},
        {"start", "-E"},
        {"back", "-E"},
        {"back", "-E"},
        {"close exit", "--"},
        {"back", "-E Exit"}}},
      {"settings opened twice take two backs",
       {{"open settings", "S- Setting"},
        {"open settings", "S- Setting Setting"},
        {"back", "-- Setting"},
        {"back", "--"},
        {"back", "-E Exit"}}},
      {"settings closed by their button, then back opens exit",
       {{"open settings", "S- Setting"}, {"close settings", "--"}, {"back", "-E Exit"}}},
      {"exit by back, settings over it",
       {{"back", "-E Exit"}, {"open settings", "SE Exit Setting"}, {"back", "-E Exit"}, {"back", "--"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp once before the body. Running it again per row gives the row
    // hidden panels and a new world, so entries left by the previous row cannot leak in.
    SetUp();
    for (auto& [step, shown] : c.steps) {
      Step(step);
      EXPECT_EQ(Shown(), shown) << "after " << step;
    }
  }
}

// Opening settings starts a half-second pop-in of the body, and the panel's group stays
// non-interactable until it ends.
TEST_F(PanelStackTest, TheSettingsBodyPopsInAndThePanelTakesInputOnceItHas) {
  UI_InGame::_->ShowSetting(true);
  const double t0 = world->clock().timeAsDouble();
  EXPECT_EQ(body->transform.localScale.x, 0);
  EXPECT_FALSE(group->interactable);
  while (world->clock().timeAsDouble() + 1.0 / 60 <= t0 + 0.5 - 1.0 / 120) world->Frame();
  // The loop stops half a frame short of 0.5 s, so rounding cannot decide the count: 29 frames
  // have run, about 0.483 s, and the single Frame below is the 30th, which lands on 0.5 s.
  EXPECT_FALSE(group->interactable);
  EXPECT_GT(body->transform.localScale.x, 1) << "OutBack overshoots before it settles";
  world->Frame();
  EXPECT_TRUE(group->interactable);
  EXPECT_FLOAT_EQ(body->transform.localScale.x, 1);
  EXPECT_FLOAT_EQ(body->transform.localScale.y, 1);

  // The back key closes it at once, without the pop-in.
  Back();
  EXPECT_FALSE(settings->activeSelf());
  // A closing animation would have moved the scale away from 1 during the two frames Back runs.
  EXPECT_FLOAT_EQ(body->transform.localScale.x, 1);
  EXPECT_TRUE(stack->tabs.empty());
}

TEST_F(PanelStackTest, AGroupEntryFadesOutAndBringsBackItsReferenceObject) {
  engine::GameObject* shop = world->CreateGameObject("Shop");
  auto* shopGroup = shop->AddComponent<engine::CanvasGroup>();
  engine::GameObject* home = world->CreateGameObject("Home");
  home->SetActive(false);
  // Passing a CanvasGroup makes this a group entry; the third argument is the object to show again
  // once the entry closes.
  stack->AppendTab(shopGroup, "Shop", home);
  ASSERT_EQ(stack->tabs.size(), 1u);
  EXPECT_EQ(stack->tabs[0].showType(), UI_Tab::kGroup);
  Back();
  EXPECT_TRUE(stack->tabs.empty());
  EXPECT_TRUE(shop->activeSelf()) << "a group entry is not deactivated";
  // Read two frames after the press began, so the group must already be fully transparent by then.
  EXPECT_EQ(shopGroup->alpha, 0);
  EXPECT_FALSE(shopGroup->interactable);
  EXPECT_FALSE(shopGroup->blocksRaycasts);
  EXPECT_TRUE(home->activeSelf());
  // The back key was used up by the entry. Had it also been handled as a press on an empty stack,
  // the exit panel would be open.
  EXPECT_FALSE(exitPanel->activeSelf());
}

// Resetting the stack forgets the entries but leaves their panels as they are, which is why a
// panel can stay visible with nothing for the back key to close.
TEST_F(PanelStackTest, AStartOrReplayEmptiesTheStackWithoutHidingAnything) {
  UI_InGame::_->ShowSetting(true);
  GameController::_->StartGame();
  EXPECT_TRUE(stack->tabs.empty());
  EXPECT_TRUE(settings->activeSelf());
  UI_InGame::_->ShowSetting(true);
  // Raised on the bus directly, so the stack has to empty itself in answer to the message and not
  // through a call on the controller.
  MsgBus::_->GameReplay();
  EXPECT_TRUE(stack->tabs.empty());
  EXPECT_TRUE(settings->activeSelf());
}

}  // namespace
