#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/ui/UIController.h"
#include "game/ui/UI_InGame.h"

void RegisterGameComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  engine::Button::Register(registry);
  engine::Text::Register(registry);
  MsgBus::Register(registry);
  LevelLoader::Register(registry);
  GameController::Register(registry);
  UIController::Register(registry);
  UI_InGame::Register(registry);
}
