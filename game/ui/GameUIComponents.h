// Registers the in-game UI components (screens, panels, labels, tutorial).
#pragma once

#include "engine/core/ComponentRegistry.h"

void RegisterGameUIComponents(engine::ComponentRegistry& registry);
