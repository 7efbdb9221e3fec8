// The persistent audio manager built on the mixer: music with a short start delay, one-shot effects
// on several sources, and master, music and effect volumes in dB kept in the store and applied to
// the mixer's exposed parameters. One manager lives for the whole run, kept across scene loads;
// a later copy removes its own object.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"

class MusicManager : public engine::Component {
 public:
  enum class SourceAudio { Music = 0, Effect = 1, Shot = 2, Coin = 3 };

  static constexpr const char* MASTER_KEY = "MASTER_KEY";
  static constexpr const char* MUSIC_KEY = "MUSIC_KEY";
  static constexpr const char* SOUND_KEY = "SOUND_KEY";
  static constexpr float MIN_VALUE = -80.0f;  // dB; the manager itself does not clamp
  static constexpr float MAX_VALUE = 0.0f;

  engine::AudioMixer* mixer = nullptr;  // the World's mixer, taken when the manager is created
  engine::Ref<engine::AudioSource> effectSource;
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> shotSource;  // also the first loop channel
  engine::Ref<engine::AudioSource> coinSource;
  engine::Ref<engine::AudioSource> shotLazeSource;  // the second loop channel
  float lowPitchRange = 0.95f;
  float highPitchRange = 1.05f;
  float delayTime = 0.5f;  // seconds between a music request and the music's start

  // The single manager; looks one up among the loaded objects when none is known. Never creates one.
  static MusicManager* Instance();

  // Volumes in dB, stored under their keys (default 0); setting one raises its change event.
  static float MasterVolume();
  static void SetMasterVolume(float db);
  static float MusicVolume();
  static void SetMusicVolume(float db);
  static float SoundVolume();
  static void SetSoundVolume(float db);
  static engine::Event<float> OnChangeMasterVolume;
  static engine::Event<float> OnChangeMusicVolume;
  static engine::Event<float> OnChangeSoundVolume;

  void PlaySingle(engine::AudioClip clip, SourceAudio source);
  void PlaySingleOnShotSource(engine::AudioClip clip);
  void PlayLoopOnShotSource(engine::AudioClip clip, int type);  // 0: shotSource, 1: shotLazeSource
  void StopLoopOnShotSource(int type);
  void PlayOneShot(engine::AudioClip clip, SourceAudio source, float volumeScale);
  void RandomizeSfx(const std::vector<engine::AudioClip>& clips);  // nothing for an empty list
  void PlayMusic(engine::AudioClip clip);
  void RandomizeMusic(const std::vector<engine::AudioClip>& clips);  // nothing for an empty list
  void PauseMusic();
  void UnPauseMusic();
  void StopMusic();
  bool IsMusicPlaying() const;
  const engine::AudioClip& currentMusic() const { return _currentMusic; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* SourceOf(SourceAudio source) const;  // null for an unknown value or a missing source
  engine::AudioSource* LoopSource(int type) const;
  void StartMusic(const engine::AudioClip& clip);
  void ApplyVolumes();  // the three stored volumes, straight to the mixer
  void SetMixerMaster(float db);
  void SetMixerMusic(float db);
  void SetMixerSound(float db);

  engine::AudioClip _currentMusic;
  bool _subscribed = false;
  static engine::Ref<MusicManager> _instance;
};
