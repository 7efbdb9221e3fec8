// Starts a scene's music through the music manager once the scene runs.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class PlayMusic : public engine::Component {
 public:
  engine::AudioClip musicClip;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
};
