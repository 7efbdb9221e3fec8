// The gameplay scene's sound hub: one music source, one effect source shared by every gameplay
// sound, the button click, and the player's two mute settings applied to those two sources.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/app/MuteKey.h"

class SoundController : public engine::Component {
 public:
  static engine::Ref<SoundController> _;  // the scene's controller

  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> soundSource;  // effects: ticks, rings, buttons, coins
  engine::AudioClip buttonSfx;

  void PlaySound(engine::AudioClip clip);  // once on soundSource
  void PlayButtonSound();
  void ToggleMute(MuteKey key, bool isMute);
  void MuteBGM(bool isMute);
  void MuteSound(bool isMute);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;  // applies the stored mute settings
};
