// SettingAudioButton: the stored mute flag, its pictures and the hand-over to the sound hub.
#include "game/app/SettingAudioButton.h"

#include "engine/store/Prefs.h"
#include "game/app/SoundController.h"

// Keeps a mute flag in step with its stored value. Start loads the store into the flag and
// pictures; ToggleMute flips the flag, writes it back as 1 or 0 and passes it to the
// SoundController if there is one. Both go through SetIsMute, which touches nothing but the flag
// and the images.
void SettingAudioButton::Start() {
  _key = std::string(MuteKeyDescription(buttonKey));
  // With nothing stored the default 0 applies, so a new player starts unmuted.
  SetIsMute(engine::Prefs::GetInt(_key, 0) == 1);
}

void SettingAudioButton::SetIsMute(bool value) {
  isMute = value;
  if (buttonImage) buttonImage->sprite = value ? muteSprite : unMuteSprite;
  if (iconMute) iconMute->SetEnabled(value);
  if (iconUnmute) iconUnmute->SetEnabled(!value);
}

void SettingAudioButton::ToggleMute() {
  if (_key.empty()) _key = std::string(MuteKeyDescription(buttonKey));  // clicked before its first frame
  SetIsMute(!IsMute());
  engine::Prefs::SetInt(_key, IsMute() ? 1 : 0);
  if (SoundController::_) SoundController::_->ToggleMute(buttonKey, IsMute());
}

void SettingAudioButton::Register(engine::ComponentRegistry& registry) {
  registry.Add<SettingAudioButton>("SettingAudioButton")
      .Field("buttonImage", &SettingAudioButton::buttonImage)
      .Field("iconMute", &SettingAudioButton::iconMute)
      .Field("iconUnmute", &SettingAudioButton::iconUnmute)
      .Field("muteSprite", &SettingAudioButton::muteSprite)
      .Field("unMuteSprite", &SettingAudioButton::unMuteSprite)
      .Field("buttonKey", &SettingAudioButton::buttonKey)
      .Action("ToggleMute", &SettingAudioButton::ToggleMute);
}
