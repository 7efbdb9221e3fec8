// PlaySoundOnClick: listening to the object's button and toggle.
#include "game/app/PlaySoundOnClick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/app/MusicManager.h"

// Connects the controls on its own object to one playback path: a button click calls PlaySound
// directly, while a toggle change passes through OnToggleChanged first. The controls are looked up
// once, in Awake, so one added afterwards stays unconnected.
void PlaySoundOnClick::Awake() {
  if (auto* button = gameObject()->GetComponent<engine::Button>())
    button->clicked.Subscribe(this, &PlaySoundOnClick::PlaySound);
  // Read once here: changing the flag later neither adds nor drops the subscription.
  if (isEnableSoundToggle)
    if (auto* toggle = gameObject()->GetComponent<engine::Toggle>())
      toggle->valueChanged.Subscribe(this, &PlaySoundOnClick::OnToggleChanged);
}

void PlaySoundOnClick::OnToggleChanged(bool isOn) {
  if (isOn) PlaySound();
}

void PlaySoundOnClick::PlaySound() {
  if (MusicManager* manager = MusicManager::Instance())
    manager->PlayOneShot(sound, MusicManager::SourceAudio::Effect, 0);
}

void PlaySoundOnClick::Register(engine::ComponentRegistry& registry) {
  registry.Add<PlaySoundOnClick>("PlaySoundOnClick")
      .Field("sound", &PlaySoundOnClick::sound)
      .Field("isEnableSoundToggle", &PlaySoundOnClick::isEnableSoundToggle)
      .Action("PlaySound", &PlaySoundOnClick::PlaySound);
}
