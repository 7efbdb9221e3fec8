// Where audio sources send their sound. The silent back end, used headless and in tests, plays
// nothing and keeps a journal of what would have played, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace engine {

struct PlayedSound {
  std::string clip;
  std::string source;  // the playing source's object name
  bool oneShot = true;
  float volume = 1;
  double time = 0;  // game seconds
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const PlayedSound& sound) = 0;
  virtual void StopSource(const std::string& source) = 0;
};

class SilentAudio : public AudioBackend {
 public:
  void Play(const PlayedSound& sound) override { played.push_back(sound); }
  void StopSource(const std::string&) override {}
  std::vector<PlayedSound> played;
};

// The World's audio: a silent back end unless a real one is installed.
class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World&) {}
  static AudioSystem& Of(World& world) { return world.System<AudioSystem>(); }
  AudioBackend& backend() { return _backend ? *_backend : _silent; }
  SilentAudio& silent() { return _silent; }
  void SetBackend(std::unique_ptr<AudioBackend> backend) { _backend = std::move(backend); }

 private:
  SilentAudio _silent;
  std::unique_ptr<AudioBackend> _backend;
};

}  // namespace engine
