// MusicManager: the single instance, stored volumes and the mixer, and playback on its sources.
#include "game/app/MusicManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"

// These statics outlive any one manager. The reference can be asked whether its object is still
// alive, which lets Instance look for a new manager after the old one is destroyed.
engine::Ref<MusicManager> MusicManager::_instance;
engine::Event<float> MusicManager::OnChangeMasterVolume;
engine::Event<float> MusicManager::OnChangeMusicVolume;
engine::Event<float> MusicManager::OnChangeSoundVolume;

// Returns null when there is no World or no manager in it, so callers must test the result, as
// PlayMusic::Start does. A manager found by the search is also made persistent here, since its
// Awake may not have run yet.
MusicManager* MusicManager::Instance() {
  if (!_instance.alive()) {
    engine::World* world = engine::World::Current();
    MusicManager* found = world ? world->FindObjectOfType<MusicManager>() : nullptr;
    if (!found) return nullptr;
    _instance = found;
    world->DontDestroyOnLoad(found->gameObject());
  }
  return _instance.get();
}

// The first manager to wake becomes the instance, and a later copy destroys its whole object. If
// Instance already adopted this one, neither branch applies.
void MusicManager::Awake() {
  mixer = &engine::AudioSystem::Of(world()).mixer();
  if (!_instance.alive()) {
    _instance = this;
    world().DontDestroyOnLoad(gameObject());
  } else if (_instance.get() != this) {
    world().Destroy(gameObject());
  }
}

// The handlers must be subscribed before the volumes are stored again below. In the other order
// the events would be raised without this manager listening, and the mixer would keep its old
// levels.
void MusicManager::Start() {
  OnChangeMasterVolume.Subscribe(this, &MusicManager::SetMixerMaster);
  OnChangeMusicVolume.Subscribe(this, &MusicManager::SetMixerMusic);
  OnChangeSoundVolume.Subscribe(this, &MusicManager::SetMixerSound);
  _subscribed = true;
  // Re-storing each volume raises its event, which applies it to the mixer.
  SetMasterVolume(MasterVolume());
  SetSoundVolume(SoundVolume());
  SetMusicVolume(MusicVolume());
}

void MusicManager::OnDestroy() {
  // A copy removed before its Start never subscribed, so it has nothing to undo. For the others
  // this step matters because the static events live on and would keep handlers of a destroyed
  // component.
  if (!_subscribed) return;
  OnChangeMasterVolume.Unsubscribe(this, &MusicManager::SetMixerMaster);
  OnChangeMusicVolume.Unsubscribe(this, &MusicManager::SetMixerMusic);
  OnChangeSoundVolume.Unsubscribe(this, &MusicManager::SetMixerSound);
  _subscribed = false;
}

// The default of 0 dB means no attenuation, not silence; it equals MAX_VALUE.
float MusicManager::MasterVolume() { return engine::Prefs::GetFloat(MASTER_KEY, 0); }
float MusicManager::MusicVolume() { return engine::Prefs::GetFloat(MUSIC_KEY, 0); }
float MusicManager::SoundVolume() { return engine::Prefs::GetFloat(SOUND_KEY, 0); }

// The value is stored before the event is raised, so a listener that reads MasterVolume() gets the
// new one. This also works with no manager loaded: the value waits in the store until a manager's
// Start applies it. The other two setters follow the same order.
void MusicManager::SetMasterVolume(float db) {
  engine::Prefs::SetFloat(MASTER_KEY, db);
  OnChangeMasterVolume.Raise(db);
}

void MusicManager::SetMusicVolume(float db) {
  engine::Prefs::SetFloat(MUSIC_KEY, db);
  OnChangeMusicVolume.Raise(db);
}

void MusicManager::SetSoundVolume(float db) {
  engine::Prefs::SetFloat(SOUND_KEY, db);
  OnChangeSoundVolume.Raise(db);
}

void MusicManager::SetMixerMaster(float db) {
  if (mixer) mixer->SetFloat("MasterVolume", db);
}

void MusicManager::SetMixerMusic(float db) {
  if (mixer) mixer->SetFloat("MusicVolume", db);
}

void MusicManager::SetMixerSound(float db) {
  if (mixer) mixer->SetFloat("SoundVolume", db);
}

// Writes to the mixer without raising the change events, so other listeners are not told of a
// change that did not happen.
void MusicManager::ApplyVolumes() {
  SetMixerMaster(MasterVolume());
  SetMixerMusic(MusicVolume());
  SetMixerSound(SoundVolume());
}

engine::AudioSource* MusicManager::SourceOf(SourceAudio source) const {
  switch (source) {
    case SourceAudio::Music: return musicSource.get();
    case SourceAudio::Effect: return effectSource.get();
    case SourceAudio::Shot: return shotSource.get();
    case SourceAudio::Coin: return coinSource.get();
  }
  return nullptr;
}

// Any type other than 0 or 1 gives null, which makes both loop methods do nothing.
engine::AudioSource* MusicManager::LoopSource(int type) const {
  if (type == 0) return shotSource.get();
  if (type == 1) return shotLazeSource.get();
  return nullptr;
}

// Playing through the source's own clip means one sound at a time: a second call on the same
// source replaces the first.
void MusicManager::PlaySingle(engine::AudioClip clip, SourceAudio source) {
  engine::AudioSource* s = SourceOf(source);
  if (!clip || !s) return;
  s->clip = clip;
  s->Play();
}

void MusicManager::PlaySingleOnShotSource(engine::AudioClip clip) {
  if (!clip || !shotSource) return;
  shotSource->clip = clip;
  shotSource->Play();
}

// Type 0 shares shotSource with the single-shot methods, so a loop and a single shot there replace
// each other's clip.
void MusicManager::PlayLoopOnShotSource(engine::AudioClip clip, int type) {
  engine::AudioSource* s = LoopSource(type);
  if (!clip || !s) return;
  s->clip = clip;
  s->loop = true;
  s->Play();
}

void MusicManager::StopLoopOnShotSource(int type) {
  engine::AudioSource* s = LoopSource(type);
  if (!s) return;
  // Clearing the flag matters beyond this stop, because single clips played later on shotSource
  // would otherwise repeat.
  s->loop = false;
  s->Stop();
}

void MusicManager::PlayOneShot(engine::AudioClip clip, SourceAudio source, float volumeScale) {
  if (!clip) return;
  switch (source) {
    case SourceAudio::Music:
      if (musicSource) musicSource->PlayOneShot(clip);
      break;
    case SourceAudio::Effect:
      // Only this case uses volumeScale. A scale of 0 counts as not given and plays at 1, while
      // 0.5 is passed on as it is, so 0 cannot mute an effect.
      if (effectSource) effectSource->PlayOneShot(clip, volumeScale == 0 ? 1.0f : volumeScale);
      break;
    case SourceAudio::Shot:
      if (shotSource) shotSource->PlayOneShot(clip);
      break;
    case SourceAudio::Coin:
      // From the start on the source's own clip: a new coin sound cuts the one before.
      if (coinSource) {
        coinSource->clip = clip;
        coinSource->Play();
      }
      break;
  }
}

void MusicManager::RandomizeSfx(const std::vector<engine::AudioClip>& clips) {
  if (clips.empty() || !effectSource) return;
  const int index = world().random().Range(0, static_cast<int>(clips.size()));
  // With the default range the pitch varies by up to 5% either way. It stays on effectSource after
  // the clip ends, until it is set again.
  effectSource->pitch = world().random().Range(lowPitchRange, highPitchRange);
  effectSource->clip = clips[index];
  effectSource->Play();
}

void MusicManager::PlayMusic(engine::AudioClip clip) {
  // Paused music still counts as current, so asking for the same clip does not resume it;
  // UnPauseMusic does.
  if (!clip || clip == _currentMusic) return;  // that music is already playing
  ApplyVolumes();
  // Stopping comes first because StopMusic clears _currentMusic, which StartMusic then sets to the
  // new clip.
  StopMusic();
  StartMusic(clip);
}

void MusicManager::RandomizeMusic(const std::vector<engine::AudioClip>& clips) {
  if (clips.empty()) return;
  const engine::AudioClip& clip = clips[world().random().Range(0, static_cast<int>(clips.size()))];
  // Drawing the current clip leaves it running without a restart, so a list holding only that clip
  // changes nothing.
  if (!clip || clip == _currentMusic) return;
  StopMusic();
  StartMusic(clip);
}

void MusicManager::StartMusic(const engine::AudioClip& clip) {
  // Recorded at the request, not when sound begins, so a repeat of the same request during the
  // start delay is ignored and does not restart the delay.
  _currentMusic = clip;
  if (!musicSource) return;
  musicSource->clip = clip;
  musicSource->PlayDelayed(delayTime);
}

void MusicManager::PauseMusic() {
  if (musicSource) musicSource->Pause();
}

void MusicManager::UnPauseMusic() {
  if (musicSource) musicSource->UnPause();
}

void MusicManager::StopMusic() {
  if (musicSource) musicSource->Stop();
  // Forgetting the clip lets the same music be requested and started again after a stop.
  _currentMusic = {};
}

bool MusicManager::IsMusicPlaying() const { return musicSource && musicSource->isPlaying(); }

void MusicManager::Register(engine::ComponentRegistry& registry) {
  registry.Add<MusicManager>("MusicManager")
      .Field("effectSource", &MusicManager::effectSource)
      .Field("musicSource", &MusicManager::musicSource)
      .Field("shotSource", &MusicManager::shotSource)
      .Field("coinSource", &MusicManager::coinSource)
      .Field("shotLazeSource", &MusicManager::shotLazeSource)
      .Field("lowPitchRange", &MusicManager::lowPitchRange)
      .Field("highPitchRange", &MusicManager::highPitchRange)
      .Field("delayTime", &MusicManager::delayTime)
      .Action("PlayMusic", &MusicManager::PlayMusic);
}
