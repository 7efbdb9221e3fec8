#include "game/app/AppComponents.h"

#include "game/app/SoundController.h"

void RegisterAppComponents(engine::ComponentRegistry& registry) { SoundController::Register(registry); }
