// Registers the shop's components: the shop and its item widgets, the tab bar, the free-skin panel
// and the daily check.
#pragma once

#include "engine/core/ComponentRegistry.h"

void RegisterShopComponents(engine::ComponentRegistry& registry);
