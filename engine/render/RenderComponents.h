// Registers the world's drawing components (camera, sprites, lines) with scene data.
#pragma once

#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
