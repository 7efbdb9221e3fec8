// Plays an effect through the music manager each time its object becomes active.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class PlayOnAwake : public engine::Component {
 public:
  engine::AudioClip audioClip;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void OnEnable() override;
};
