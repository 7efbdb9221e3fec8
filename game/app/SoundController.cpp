#include "game/app/SoundController.h"

engine::Ref<SoundController> SoundController::_;

void SoundController::Register(engine::ComponentRegistry& registry) {
  registry.Add<SoundController>("SoundController")
      .Field("soundSource", &SoundController::soundSource)
      .Field("musicSource", &SoundController::musicSource);
}
