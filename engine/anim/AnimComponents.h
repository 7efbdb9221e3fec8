// Registers the skeletal animation components with scene data (SkeletonAnimation), so a scene or
// template may name them.
#pragma once

#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
