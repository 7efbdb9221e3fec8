// The silent back end, used headless and in tests: plays nothing and keeps a journal of what would
// have played, in order, with what the player would have heard it at. It follows each source's own
// clip through time (real seconds, clip lengths from the recipes) so isPlaying reads as on a device.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSystem;

struct PlayedSound {
  std::string clip;
  std::string source;   // the playing source's object name
  bool oneShot = true;  // false: the source's own clip
  float volume = 1;     // the source's volume times the one-shot's volume scale
  double time = 0;      // game seconds
  double realTime = 0;  // real seconds since start
  float pitch = 1;
  bool loop = false;
  bool muted = false;  // the source was muted as its own clip started (muted one-shots are not played)
  std::string group;   // the mixer group it went to; empty: straight out
  float gain = 1;      // volume times the group's gain, 0 when muted: what would reach the speaker
};

class SilentAudio : public AudioBackend {
 public:
  explicit SilentAudio(AudioSystem& system) : _system(system) {}

  void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void Pause(AudioSource& source) override;
  void UnPause(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;

  std::vector<PlayedSound> played;

 private:
  struct OwnClip {
    Ref<AudioSource> source;
    double start = 0;    // real seconds
    double length = -1;  // real seconds at its pitch; < 0: unknown (no recipes), plays until stopped
    bool loop = false;
    bool paused = false;
    double pausedAt = 0;
  };
  OwnClip* Find(const AudioSource& source);
  const OwnClip* Find(const AudioSource& source) const;
  PlayedSound Record(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale);
  double Now() const;

  AudioSystem& _system;
  std::vector<OwnClip> _own;
};

}  // namespace engine
