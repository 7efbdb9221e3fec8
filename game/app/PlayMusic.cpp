// PlayMusic: hands the scene's music to the manager, when there is one.
#include "game/app/PlayMusic.h"

#include "game/app/MusicManager.h"

void PlayMusic::Start() {
  if (MusicManager* manager = MusicManager::Instance()) manager->PlayMusic(musicClip);
}

void PlayMusic::Register(engine::ComponentRegistry& registry) {
  registry.Add<PlayMusic>("PlayMusic").Field("musicClip", &PlayMusic::musicClip);
}
