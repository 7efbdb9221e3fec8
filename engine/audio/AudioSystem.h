// The World's audio: the back end sources play through (silent unless a device back end is
// installed), the mixer, and the clip recipes of the data folder.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;
  static AudioSystem& Of(World& world) { return world.System<AudioSystem>(); }

  World& world() const { return _world; }
  AudioBackend& backend() { return _backend ? *_backend : _silent; }
  SilentAudio& silent() { return _silent; }
  // Installs a device back end; nullptr goes back to the silent one.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  bool hasDevice() const { return _backend != nullptr; }

  AudioMixer& mixer() { return _mixer; }

  // The recipes: audio/clips.json of the World's data folder, read on first use. Without that file
  // there are none (and no warnings); a bad file is reported once and gives none.
  const ClipLibrary& clips();
  void UseClips(std::shared_ptr<const ClipLibrary> clips);
  // The recipe of `clip`; null for an empty clip, and for a name the recipes lack (one warning each).
  const ClipRecipe* Recipe(const AudioClip& clip);

  // What a sound of `source` reaches the speaker with: 0 when muted, otherwise its volume times
  // `volumeScale` times its mixer group's gain (an unknown group: one warning, played ungrouped).
  float GainOf(const AudioSource& source, float volumeScale);

  void LateUpdate() override;

 private:
  World& _world;
  SilentAudio _silent;
  std::unique_ptr<AudioBackend> _backend;
  AudioMixer _mixer;
  std::shared_ptr<const ClipLibrary> _clips;
  std::set<std::string> _warned;  // clip and group names already reported
};

}  // namespace engine
