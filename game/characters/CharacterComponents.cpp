#include "game/characters/CharacterComponents.h"

void RegisterCharacterComponents(engine::ComponentRegistry&) {}
