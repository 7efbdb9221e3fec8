// PlayOnAwake: one effect at full scale per activation, when a manager exists.
#include "game/app/PlayOnAwake.h"

#include "game/app/MusicManager.h"

void PlayOnAwake::OnEnable() {
  if (MusicManager* manager = MusicManager::Instance())
    manager->PlayOneShot(audioClip, MusicManager::SourceAudio::Effect, 0);
}

void PlayOnAwake::Register(engine::ComponentRegistry& registry) {
  registry.Add<PlayOnAwake>("PlayOnAwake").Field("audioClip", &PlayOnAwake::audioClip);
}
