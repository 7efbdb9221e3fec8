// Registers the app shell's components (sound hub, music manager, settings buttons,
// the loading screens, the connectivity gate, the attribution start-up).
#pragma once

#include "engine/core/ComponentRegistry.h"

void RegisterAppComponents(engine::ComponentRegistry& registry);
