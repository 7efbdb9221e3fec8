// SoundController: shared effect playback and the mute settings.
#include "game/app/SoundController.h"

#include "engine/store/Prefs.h"

// Owns the handle through which other code reaches the controller, and keeps two audio sources in
// line with the mute settings: Start applies the stored values, and ToggleMute routes later
// changes by key to one source.
engine::Ref<SoundController> SoundController::_;

void SoundController::Awake() {
  // A second controller that wakes while the first is alive leaves the handle alone.
  if (!_.alive()) _ = this;
}

void SoundController::Start() {
  if (musicSource) musicSource->mute = engine::Prefs::GetInt(MuteKeyDescription(MuteKey::BGM)) == 1;
  if (soundSource) soundSource->mute = engine::Prefs::GetInt(MuteKeyDescription(MuteKey::SFX)) == 1;
}

void SoundController::PlaySound(engine::AudioClip clip) {
  if (soundSource) soundSource->PlayOneShot(clip);
}

void SoundController::PlayButtonSound() { PlaySound(buttonSfx); }

// Changes the live source only; storing the setting is left to the caller, as
// SettingAudioButton::ToggleMute does.
void SoundController::ToggleMute(MuteKey key, bool isMute) {
  if (key == MuteKey::SFX) {
    MuteSound(isMute);
  } else if (key == MuteKey::BGM) {
    MuteBGM(isMute);
  }
}

void SoundController::MuteBGM(bool isMute) {
  if (musicSource) musicSource->mute = isMute;
}

void SoundController::MuteSound(bool isMute) {
  if (soundSource) soundSource->mute = isMute;
}

void SoundController::Register(engine::ComponentRegistry& registry) {
  registry.Add<SoundController>("SoundController")
      .Field("musicSource", &SoundController::musicSource)
      .Field("soundSource", &SoundController::soundSource)
      .Field("buttonSfx", &SoundController::buttonSfx)
      .Action("PlaySound", &SoundController::PlaySound)
      .Action("PlayButtonSound", &SoundController::PlayButtonSound);
}
