#include "game/ui/GameUIComponents.h"

#include "game/ui/UIController.h"
#include "game/ui/UI_InGame.h"

void RegisterGameUIComponents(engine::ComponentRegistry& registry) {
  UIController::Register(registry);
  UI_InGame::Register(registry);
}
