// The game's two shared audio sources: one for sound effects, one for music.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class SoundController : public engine::Component {
 public:
  static engine::Ref<SoundController> _;

  engine::Ref<engine::AudioSource> soundSource;  // effects: ticks, rings, buttons
  engine::Ref<engine::AudioSource> musicSource;  // the music loop

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override {
    if (!_) _ = this;
  }
};
