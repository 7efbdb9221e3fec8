// A sound source on an object: plays clips one-shot or as its own looping clip, muted or not.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip clip;       // what Play plays
  bool loop = false;
  bool mute = false;
  float volume = 1;     // 0..1
  float pitch = 1;

  void PlayOneShot(const AudioClip& sound, float volumeScale = 1);
  void Play();
  void Stop();
  bool isPlaying() const { return _playing; }

  static void Register(ComponentRegistry& registry);

 private:
  bool _playing = false;
};

}  // namespace engine
