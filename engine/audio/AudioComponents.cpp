// Registers the engine's audio components with scene data.
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { AudioSource::Register(registry); }

}  // namespace engine
