// Registers the character components (animation controllers, skins, the emotion bubble).
#pragma once

#include "engine/core/ComponentRegistry.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry);
