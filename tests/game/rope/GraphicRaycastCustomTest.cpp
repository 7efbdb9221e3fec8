// The scene's UI hit test helper: every element under a screen point is logged by name, and the
// answer is whether more elements were hit than the caller allows.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/rope/GraphicRaycastCustom.h"
#include "game/rope/RopeFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"

namespace {

using GraphicRaycastCustomTest = lasso::test::RopeFixture;

TEST_F(GraphicRaycastCustomTest, LogsEveryElementUnderThePointAndComparesTheCount) {
  ASSERT_TRUE(GraphicRaycastCustom::Instance);
  UIController::_->StartPanel->SetActive(true);  // the home screen with its play button
  engine::GameObject* button = UIController::_->StartPanel->FindChild("StartButton");
  ASSERT_NE(button, nullptr);
  const engine::Vec2 onButton = button->GetComponent<engine::RectTransform>()->screenRect().center();
  const engine::Vec2 beside{270, 40};  // screen pixels: open ground below the anchor

  EXPECT_TRUE(GraphicRaycastCustom::Instance->CheckTouchUI(onButton, 0));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Hit StartButton", "count:1"}));
  log.Clear();
  EXPECT_FALSE(GraphicRaycastCustom::Instance->CheckTouchUI(onButton, 1));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Hit StartButton", "count:1"}));
  log.Clear();
  EXPECT_FALSE(GraphicRaycastCustom::Instance->CheckTouchUI(beside, 0));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"count:0"});
}

}  // namespace
