// A mute button of the settings panel: shows and stores the player's music or effects mute setting
// and hands each change to the scene's SoundController. Its button binds ToggleMute in scene data.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "game/app/MuteKey.h"

class SettingAudioButton : public engine::Component {
 public:
  engine::Ref<engine::UIImage> buttonImage;
  engine::Ref<engine::UIImage> iconMute;    // optional: shown while muted
  engine::Ref<engine::UIImage> iconUnmute;  // optional: shown while not muted
  engine::SpriteRef muteSprite;
  engine::SpriteRef unMuteSprite;
  bool isMute = false;
  MuteKey buttonKey = MuteKey::BGM;

  bool IsMute() const { return isMute; }
  // Shows the state on the images; the store is written by ToggleMute only.
  void SetIsMute(bool value);
  void ToggleMute();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  std::string _key;  // the store key of buttonKey
};
