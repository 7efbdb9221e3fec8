// SDL2_mixer behind audio sources: opening the device, synthesised chunks, channel bookkeeping.
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/QuietAlsa.h"
#include "engine/audio/StartingAudio.h"
#include "engine/core/Assets.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Set once the device has opened and cleared by the destructor, so OpenDevice refuses a second
// device while the first lives.
bool gOpen = false;  // SDL's audio device is one per process

// Pitch in whole percent, so nearly equal pitches share one cached chunk: 1.004 gives 100 and 5 is
// held to 400. Zero or a negative pitch counts as normal speed.
int PitchKey(float pitch) {
  return static_cast<int>(std::lround(std::clamp(pitch > 0 ? pitch : 1.0f, 0.1f, 4.0f) * 100));
}

}  // namespace

MixerAudio::MixerAudio(AudioSystem& system) : _system(system), _voices(kChannels) {}

bool MixerAudio::OpenDevice(std::string& warning) {
  if (gOpen) {
    warning = "audio: the audio device is already in use; playing silently";
    return false;
  }
  QuietAlsa quiet;  // the failure is this function's one warning, not ALSA's lines on stderr
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warning = std::string("audio: no audio device (") + SDL_GetError() + "); playing silently";
    return false;
  }
  // No allowed changes: SDL converts to the device, so chunks are always 16-bit stereo at kSampleRate.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    warning = std::string("audio: cannot open the audio device (") + Mix_GetError() + "); playing silently";
    // Undoes the SDL_InitSubSystem above, since no MixerAudio will exist to do it in its
    // destructor.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  gOpen = true;
  return true;
}

std::unique_ptr<MixerAudio> MixerAudio::Open(AudioSystem& system) {
  std::string warning;
  if (!OpenDevice(warning)) {
    Log::Warning(warning);
    return nullptr;
  }
  return std::unique_ptr<MixerAudio>(new MixerAudio(system));
}

// Hands the warning back instead of logging it, and the samples instead of chunks; Adopt turns
// those into chunks later. On failure `device` is null and `pcm` empty.
MixerAudio::Opened MixerAudio::OpenQuietly(AudioSystem& system, const ClipLibrary& clips) {
  Opened out;
  if (!OpenDevice(out.warning)) return out;
  out.device.reset(new MixerAudio(system));
  for (const std::string& name : clips.Names())
    if (const ClipRecipe* recipe = clips.Find(name)) out.pcm[name] = Synthesise(*recipe, 100);
  return out;
}

void MixerAudio::Adopt(std::map<std::string, std::vector<int16_t>> pcm) {
  for (auto& [name, samples] : pcm)
    if (!_chunks.contains({name, 100})) AddChunk({name, 100}, std::move(samples));
}

MixerAudio::~MixerAudio() {
  // Playback has to stop before the chunks go, because the mixer reads their sample buffers while
  // a channel plays.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : _chunks) Mix_FreeChunk(c->chunk);
  _chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

// Writes each mono sample twice, as left and right of an interleaved stereo frame: 0.5 becomes
// 16384 in both. Samples must lie in [-1, 1] to fit 16 bits.
std::vector<int16_t> MixerAudio::Synthesise(const ClipRecipe& recipe, int pitchKey) {
  std::vector<float> mono = ClipSynth::Render(recipe, kSampleRate);
  if (pitchKey != 100) mono = ClipSynth::Resample(mono, pitchKey / 100.0f);
  std::vector<int16_t> pcm(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i)
    pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(std::lround(mono[i] * 32767.0f));
  return pcm;
}

// The key must not be in `_chunks` yet, which both callers check: emplace would keep the old entry
// and the returned chunk would lose its owner.
Mix_Chunk* MixerAudio::AddChunk(std::pair<std::string, int> key, std::vector<int16_t> pcm) {
  if (pcm.empty()) return nullptr;
  auto c = std::make_unique<Chunk>();
  c->pcm = std::move(pcm);
  // The mixer does not copy these samples, so the vector must stay unchanged as long as the chunk
  // exists. Moving the owning pointer into the map leaves the buffer where it is.
  c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()),
                               static_cast<Uint32>(c->pcm.size() * sizeof(int16_t)));
  if (!c->chunk) return nullptr;
  Mix_Chunk* chunk = c->chunk;
  _chunks.emplace(std::move(key), std::move(c));
  return chunk;
}

Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip, float pitch) {
  const ClipRecipe* recipe = _system.Recipe(clip);
  if (!recipe) return nullptr;
  auto key = std::make_pair(clip.name, PitchKey(pitch));
  if (auto it = _chunks.find(key); it != _chunks.end()) return it->second->chunk;
  // Copied first because `key` is moved from in the call below, and the order in which arguments
  // are evaluated is not fixed.
  const int pitchKey = key.second;
  return AddChunk(std::move(key), Synthesise(*recipe, pitchKey));
}

// Returns the channel, or -1 when nothing started. `own` separates the source's own clip from
// one-shots; `loops` is -1 for endless and 0 for a single play.
int MixerAudio::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool own, int loops) {
  Mix_Chunk* chunk = ChunkFor(clip, source.pitch);
  if (!chunk) return -1;
  const int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0 || channel >= kChannels) return -1;  // every channel busy: the sound is dropped
  // The source is kept twice: as a key for comparing identity, and as a handle that can tell
  // whether the object is still alive.
  _voices[channel] = {&source, &source, volumeScale, own};
  // A channel keeps the volume of its previous sound, so the new one is set at once rather than at
  // the next Update.
  Apply(channel);
  return channel;
}

void MixerAudio::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
  Start(source, clip, volumeScale, false, 0);
}

// Ends only the source's own earlier clip, even a paused one; its one-shots carry on.
void MixerAudio::Play(AudioSource& source) {
  if (int channel = ChannelOf(source); channel >= 0) {
    Mix_HaltChannel(channel);
    _voices[channel] = {};
  }
  Start(source, source.clip, 1, true, source.loop ? -1 : 0);
}

void MixerAudio::Stop(AudioSource& source) {
  for (int channel = 0; channel < kChannels; ++channel) {
    // Matching on the key alone takes in one-shots as well as the own clip.
    if (_voices[channel].key != &source) continue;
    Mix_HaltChannel(channel);
    _voices[channel] = {};
  }
}

void MixerAudio::Pause(AudioSource& source) {
  if (int channel = ChannelOf(source); channel >= 0) Mix_Pause(channel);
}

void MixerAudio::UnPause(AudioSource& source) {
  if (int channel = ChannelOf(source); channel >= 0) Mix_Resume(channel);
}

bool MixerAudio::IsPlaying(const AudioSource& source) const {
  const int channel = ChannelOf(source);
  return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

// Skips one-shots, so Pause and UnPause leave them alone. A finished clip is still found until
// Update clears its voice, which is why IsPlaying also asks the mixer.
int MixerAudio::ChannelOf(const AudioSource& source) const {
  for (int channel = 0; channel < kChannels; ++channel)
    if (_voices[channel].own && _voices[channel].key == &source && _voices[channel].source) return channel;
  return -1;
}

void MixerAudio::Apply(int channel) {
  const Voice& v = _voices[channel];
  AudioSource* source = v.source.get();
  const float gain = source ? _system.GainOf(*source, v.volumeScale) : 0;
  // Gain 0.5 gives 64 of the mixer's 128 steps; anything above 1 plays at full volume.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// Frees the voices of finished sounds, silences those whose source was destroyed, and passes
// current volume, mute and group on to the rest.
void MixerAudio::Update() {
  for (int channel = 0; channel < kChannels; ++channel) {
    Voice& v = _voices[channel];
    if (!v.key) continue;
    if (!Mix_Playing(channel)) {
      v = {};  // finished (a paused channel still counts as playing)
    } else if (!v.source.alive()) {
      Mix_HaltChannel(channel);
      v = {};
    } else {
      Apply(channel);
    }
  }
}

// Renders every recipe at normal pitch up front; other pitches are synthesised on first use,
// inside the call that starts the sound.
void MixerAudio::Preload() {
  for (const std::string& name : _system.clips().Names()) ChunkFor(AudioClip{name}, 1);
}

// A volume of -1 makes the mixer report the current value without changing it.
int MixerAudio::ChannelVolume(int channel) { return Mix_Volume(channel, -1); }

bool OpenMixerAudio(World& world, const Assets& assets) {
  AudioSystem& audio = AudioSystem::Of(world);
  // The recipes must be installed before Preload, which reads them through the AudioSystem.
  audio.UseClips(ClipLibrary::Parse(assets.ReadJson(ClipLibrary::kDefaultFile), ClipLibrary::kDefaultFile));
  std::unique_ptr<MixerAudio> device = MixerAudio::Open(audio);
  if (!device) return false;
  device->Preload();
  audio.SetBackend(std::move(device));
  return true;
}

void OpenMixerAudioInBackground(World& world, const Assets& assets) {
  AudioSystem& audio = AudioSystem::Of(world);
  auto clips = ClipLibrary::Parse(assets.ReadJson(ClipLibrary::kDefaultFile), ClipLibrary::kDefaultFile);
  audio.UseClips(clips);
  // The lambda shares ownership of the recipes, so they survive a later UseClips, but holds
  // `audio` by reference, so the system must outlive the opening.
  audio.SetBackend(std::make_unique<StartingAudio>(audio, [&audio, clips] {
    MixerAudio::Opened opened = MixerAudio::OpenQuietly(audio, *clips);
    // SDL keeps per-thread state (its error text) for threads it did not make; this one ends here.
    SDL_TLSCleanup();
    return opened;
  }));
}

}  // namespace engine
