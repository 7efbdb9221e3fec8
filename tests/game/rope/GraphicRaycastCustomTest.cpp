// The scene's UI hit test helper: every element of its own canvas under a screen point is logged by
// name, and the answer is whether more elements were hit than the caller allows. Other canvases are
// not its business, even when they lie on top.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/rope/GraphicRaycastCustom.h"
#include "game/rope/RopeFixture.h"
#include "game/ui/UIController.h"

namespace {

class GraphicRaycastCustomTest : public lasso::test::RopeFixture {
 protected:
  // The home screen with its play button shown; the screen point on the button.
  engine::Vec2 ShowPlayButton() {
    UIController::_->StartPanel->SetActive(true);
    engine::GameObject* button = UIController::_->StartPanel->FindChild("StartButton");
    EXPECT_NE(button, nullptr);
    return button ? button->GetComponent<engine::RectTransform>()->screenRect().center() : engine::Vec2{};
  }

  // A second overlay canvas above the scene's, wholly covered by one hit-test target.
  void CoverWithAnotherCanvas() {
    const int ui = engine::Layers::NameToLayer("UI");
    engine::GameObject* overlay = world->CreateGameObject("Overlay");
    overlay->layer = ui;
    overlay->AddComponent<engine::RectTransform>()->sortingOrder = 1000;
    overlay->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* cover = world->CreateGameObject("Cover", overlay);
    cover->layer = ui;
    auto* rect = cover->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->raycastTarget = true;
  }
};

TEST_F(GraphicRaycastCustomTest, LogsEveryElementUnderThePointAndComparesTheCount) {
  ASSERT_TRUE(GraphicRaycastCustom::Instance);
  const engine::Vec2 onButton = ShowPlayButton();
  const engine::Vec2 beside{270, 40};  // screen pixels: open ground below the anchor, under the home shade
  const std::vector<std::string> buttonHits{"Hit StartButton", "Hit HomeShade", "count:2"};

  EXPECT_TRUE(GraphicRaycastCustom::Instance->CheckTouchUI(onButton, 1));
  EXPECT_EQ(log.Lines(), buttonHits);
  log.Clear();
  EXPECT_FALSE(GraphicRaycastCustom::Instance->CheckTouchUI(onButton, 2));
  EXPECT_EQ(log.Lines(), buttonHits);
  log.Clear();
  EXPECT_FALSE(GraphicRaycastCustom::Instance->CheckTouchUI(beside, 1));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Hit HomeShade", "count:1"}));
  log.Clear();
  UIController::_->StartPanel->SetActive(false);
  EXPECT_FALSE(GraphicRaycastCustom::Instance->CheckTouchUI(beside, 0));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"count:0"});
}

TEST_F(GraphicRaycastCustomTest, CountsOnlyTheElementsOfItsOwnCanvas) {
  ASSERT_TRUE(GraphicRaycastCustom::Instance);
  const engine::Vec2 onButton = ShowPlayButton();
  CoverWithAnotherCanvas();
  // The event system sees the cover on top of the button…
  std::vector<std::string> all;
  for (const auto& hit : engine::EventSystem::RaycastAll(*world, onButton))
    all.push_back(hit.gameObject->name);
  ASSERT_EQ(all, (std::vector<std::string>{"Cover", "StartButton", "HomeShade"}));

  // …while the helper casts the scene's canvas, which it sits on, and nothing else.
  EXPECT_FALSE(GraphicRaycastCustom::Instance->CheckTouchUI(onButton, 2));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Hit StartButton", "Hit HomeShade", "count:2"}));
  log.Clear();
  UIController::_->StartPanel->SetActive(false);
  EXPECT_FALSE(GraphicRaycastCustom::Instance->CheckTouchUI(onButton, 0));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"count:0"}) << "the cover is another canvas's";
}

TEST_F(GraphicRaycastCustomTest, WithoutARaycasterBesideItNothingIsHit) {
  const engine::Vec2 onButton = ShowPlayButton();
  engine::GameObject* bare = world->CreateGameObject("BareHelper");
  auto* helper = bare->AddComponent<GraphicRaycastCustom>();
  world->Frame();  // its start finds no raycaster
  log.Clear();
  EXPECT_FALSE(helper->CheckTouchUI(onButton, 0));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"count:0"});
}

}  // namespace
