// The character components known to scene data.
#include "game/characters/CharacterComponents.h"

#include "game/characters/BaseAnimSpine.h"
#include "game/characters/BaseGraphicSpine.h"
#include "game/characters/CharactorSkin.h"
#include "game/characters/EmotionBubble.h"
#include "game/characters/startUIAnim.h"

// Hands the one registry to each component's own Register in turn; a new character component needs
// a line here too before scene data can name it.
void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  BaseAnimSpine::Register(registry);
  BaseGraphicSpine::Register(registry);
  CharactorSkin::Register(registry);
  startUIAnim::Register(registry);
  EmotionBubble::Register(registry);
}
