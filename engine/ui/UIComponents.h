// Registers the UI components with scene data.
#pragma once

#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace engine
