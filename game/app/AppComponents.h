// Registers the app shell's components (sound hub, music manager, settings buttons).
#pragma once

#include "engine/core/ComponentRegistry.h"

void RegisterAppComponents(engine::ComponentRegistry& registry);
