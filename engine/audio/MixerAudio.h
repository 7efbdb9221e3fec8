// The device back end: plays sources' requests through SDL2_mixer. Clips are synthesised from their
// recipes once per pitch (in hundredths) and kept as mixer chunks; one-shots take any free channel
// (none free: dropped), each source's own clip takes one channel. Every frame the channels follow
// their sources' volume, mute and mixer group; a destroyed source's sounds stop.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

class Assets;
class AudioSystem;
class ClipLibrary;
struct ClipRecipe;
class World;

class MixerAudio : public AudioBackend {
 public:
  static constexpr int kSampleRate = 44100;  // Hz, 16-bit stereo
  static constexpr int kChannels = 32;       // sounds at once

  // Opens the audio device; null when there is none (one warning line in the log).
  static std::unique_ptr<MixerAudio> Open(AudioSystem& system);

  // What opening off the main thread hands back.
  struct Opened {
    std::unique_ptr<MixerAudio> device;  // null when none could be opened
    std::string warning;                 // then why, for the log
    std::map<std::string, std::vector<int16_t>> pcm;  // every recipe at its own pitch, by clip name
  };
  // Opens the device and synthesises every recipe of `clips`, touching neither the log nor the
  // World: it may run on a worker thread while the main thread goes on starting the game.
  static Opened OpenQuietly(AudioSystem& system, const ClipLibrary& clips);
  // Takes over clips synthesised by OpenQuietly (main thread).
  void Adopt(std::map<std::string, std::vector<int16_t>> pcm);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void Pause(AudioSource& source) override;
  void UnPause(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void Update() override;

  // Synthesises every recipe at its own pitch now, so a first play does not wait for it.
  void Preload();

  // The mixer volume (0..128) a channel plays at now; for tests.
  static int ChannelVolume(int channel);
  // The channel of the source's own clip, -1 when it has none.
  int ChannelOf(const AudioSource& source) const;
  int chunkCount() const { return static_cast<int>(_chunks.size()); }

 private:
  explicit MixerAudio(AudioSystem& system);
  struct Voice {
    Ref<AudioSource> source;
    const AudioSource* key = nullptr;  // the source it was started for, even once it is gone
    float volumeScale = 1;
    bool own = false;  // the source's own clip, not a one-shot
  };
  struct Chunk {
    std::vector<int16_t> pcm;  // interleaved stereo
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
  static bool OpenDevice(std::string& warning);
  static std::vector<int16_t> Synthesise(const ClipRecipe& recipe, int pitchKey);
  Mix_Chunk* AddChunk(std::pair<std::string, int> key, std::vector<int16_t> pcm);
  int Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool own, int loops);
  void Apply(int channel);

  AudioSystem& _system;
  std::vector<Voice> _voices;  // by channel
  std::map<std::pair<std::string, int>, std::unique_ptr<Chunk>> _chunks;
};

// Installs the device back end in the World, with the recipes of audio/clips.json in `assets`
// (throws DataError when that file is missing or bad). False, with one log line, and the World left
// on the silent back end when no audio device can be opened.
bool OpenMixerAudio(World& world, const Assets& assets);
// The same without waiting for it: the recipes are read now (DataError as above), the device opens
// and the clips are synthesised on a worker thread, and sound starts as soon as they are ready
// (own clips asked for meanwhile start then; one-shots meanwhile are not heard). A missing device
// is logged then, and the World stays silent.
void OpenMixerAudioInBackground(World& world, const Assets& assets);

}  // namespace engine
