// The app shell's scene components, registered with scene data.
#include "game/app/AppComponents.h"

#include "game/app/AppsFlyerObjectScript.h"
#include "game/app/CheckInternet.h"
#include "game/app/Loading.h"
#include "game/app/LoadingManager.h"
#include "game/app/MusicManager.h"
#include "game/app/PlayMusic.h"
#include "game/app/PlayOnAwake.h"
#include "game/app/PlaySoundOnClick.h"
#include "game/app/SettingAudioButton.h"
#include "game/app/SoundController.h"

// Every call passes the same registry to one class, whose static Register adds its scene-data name
// with the fields, and for some classes the actions, that data may use. A component dropped from
// this list is not registered by the shell.
void RegisterAppComponents(engine::ComponentRegistry& registry) {
  SoundController::Register(registry);
  SettingAudioButton::Register(registry);
  MusicManager::Register(registry);
  PlayMusic::Register(registry);
  PlayOnAwake::Register(registry);
  PlaySoundOnClick::Register(registry);
  Loading::Register(registry);
  LoadingManager::Register(registry);
  CheckInternet::Register(registry);
  AppsFlyerObjectScript::Register(registry);
}
