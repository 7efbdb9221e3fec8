// Registers the audio components with scene data.
#pragma once

#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
