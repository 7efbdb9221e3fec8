// The World's audio system: lazy recipes, warnings about unknown names, gains through the mixer.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"

namespace engine {

// Back ends come here for a clip's recipe and a source's gain, which are worked out from the
// lazily loaded library and the mixer. One set of reported names serves both clips and groups,
// kept apart by a prefix, so a repeated miss is logged once. LateUpdate updates the current back
// end, then lets an installed one hand over to a successor.
AudioSystem::AudioSystem(World& world) : _world(world), _silent(*this) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) { _backend = std::move(backend); }

const ClipLibrary& AudioSystem::clips() {
  if (!_clips) {
    // The empty library goes in before the load, so a missing file or a DataError leaves _clips
    // set and later calls do not try again.
    _clips = std::make_shared<ClipLibrary>();
    try {
      if (_world.assets().Exists(ClipLibrary::kDefaultFile))
        _clips = _world.assets().Load<ClipLibrary>(ClipLibrary::kDefaultFile);
    } catch (const DataError& e) {
      Log::Error(std::string("audio: ") + e.what() + "; every clip plays as silence");
    }
  }
  return *_clips;
}

void AudioSystem::UseClips(std::shared_ptr<const ClipLibrary> clips) {
  _clips = std::move(clips);
  _warned.clear();
}

const ClipRecipe* AudioSystem::Recipe(const AudioClip& clip) {
  if (!clip) return nullptr;
  const ClipLibrary& library = clips();
  if (library.empty()) return nullptr;
  const ClipRecipe* recipe = library.Find(clip.name);
  if (!recipe && _warned.insert("clip:" + clip.name).second)
    Log::Warning("audio: no clip '" + clip.name + "' in " + ClipLibrary::kDefaultFile +
                 "; it plays as silence");
  return recipe;
}

float AudioSystem::GainOf(const AudioSource& source, float volumeScale) {
  if (source.mute) return 0;
  float gain = source.volume * volumeScale;
  if (!source.outputGroup.empty()) {
    if (_mixer.HasGroup(source.outputGroup)) {
      gain *= _mixer.GainOf(source.outputGroup);
    } else if (_warned.insert("group:" + source.outputGroup).second) {
      Log::Warning("audio: no mixer group '" + source.outputGroup + "'; the source plays ungrouped");
    }
  }
  return gain;
}

void AudioSystem::LateUpdate() {
  backend().Update();
  std::unique_ptr<AudioBackend> next;
  // The successor is moved in only after Handover returns, because the assignment destroys the
  // back end that call ran on.
  if (_backend && _backend->Handover(next)) _backend = std::move(next);
}

}  // namespace engine
