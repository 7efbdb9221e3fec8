// Plays an effect through the music manager when its object's button is clicked, or when its
// toggle is switched on (switching it off plays nothing). It hooks into the controls it finds on
// its object when created, so they come before it in the object's component list.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class PlaySoundOnClick : public engine::Component {
 public:
  engine::AudioClip sound;
  bool isEnableSoundToggle = true;

  void PlaySound();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  void OnToggleChanged(bool isOn);
};
