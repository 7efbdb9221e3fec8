// Where audio sources send their sound: the interface of a back end. Implementations: SilentAudio
// (headless runs and tests: a journal, no sound) and MixerAudio (the device through SDL2_mixer).
// Sources call it on the main thread; a back end reads volume, mute, pitch and group off the source.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `clip` once over whatever the source plays, at the source's volume times `volumeScale`.
  virtual void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
  // The source's own clip from its start (looping when the source loops), replacing its previous one.
  virtual void Play(AudioSource& source) = 0;
  // Everything the source plays, one-shots included.
  virtual void Stop(AudioSource& source) = 0;
  virtual void Pause(AudioSource& source) = 0;  // the source's own clip
  virtual void UnPause(AudioSource& source) = 0;
  // The source's own clip has started and has neither finished, stopped nor been paused.
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  // Once a frame: follow changes of the sources' volume, mute and group.
  virtual void Update() {}
  // A back end standing in while another gets ready: true once the AudioSystem should replace it
  // by `next` (null: the silent one).
  virtual bool Handover(std::unique_ptr<AudioBackend>& next) {
    (void)next;
    return false;
  }
};

}  // namespace engine
