// Registers the in-game UI components: screens, panel stack, tutorial and HUD labels.
#include "game/ui/GameUIComponents.h"

#include "game/ui/CanvasScalerUI.h"
#include "game/ui/CaptureLevelThumb.h"
#include "game/ui/CheckToShowTutorial.h"
#include "game/ui/CoinText.h"
#include "game/ui/KeyCountUI.h"
#include "game/ui/LevelLabel.h"
#include "game/ui/PauseWhileShown.h"
#include "game/ui/ShopLink.h"
#include "game/ui/TutoHand.h"
#include "game/ui/TutoHint.h"
#include "game/ui/UIController.h"
#include "game/ui/UI_InGame.h"
#include "game/ui/UI_stack.h"
#include "game/ui/VideoToast.h"

// Each call hands the registry to a component's own static Register, which, as in CoinText, adds
// the type name, fields and actions that scene data refers to. A new component needs its include
// above and a call here.
void RegisterGameUIComponents(engine::ComponentRegistry& registry) {
  UIController::Register(registry);
  UI_InGame::Register(registry);
  UI_stack::Register(registry);
  CheckToShowTutorial::Register(registry);
  TutoHand::Register(registry);
  TutoHint::Register(registry);
  CoinText::Register(registry);
  LevelLabel::Register(registry);
  CanvasScalerUI::Register(registry);
  // Adds a bare type name with no fields or actions, so that scene data can still name it.
  KeyCountUI::Register(registry);
  CaptureLevelThumb::Register(registry);
  VideoToast::Register(registry);
  PauseWhileShown::Register(registry);
  ShopLink::Register(registry);
}
