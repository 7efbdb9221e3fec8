#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { AudioSource::Register(registry); }

}  // namespace engine
