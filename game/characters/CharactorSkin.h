// Dresses one character (world or UI) in the player's chosen skin: the stored one when the scene
// starts ("boy" on a fresh install), then whichever the shop announces on the bus.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/characters/AnimState.h"
#include "game/characters/BaseAnimSpine.h"
#include "game/characters/BaseGraphicSpine.h"

//   { "type": "CharactorSkin", "skeletonType": "Spine", "spineSkeleton": "#boy" }
class CharactorSkin : public engine::Component {
 public:
  static constexpr const char* kSkinKey = "CharactorSkin";
  static constexpr const char* kDefaultSkin = "boy";

  int currentSkin = 0;  // carried in the data; the skin itself comes from the store
  engine::Ref<BaseAnimSpine> spineSkeleton;
  engine::Ref<BaseGraphicSpine> graphicSkeleton;
  SkeletonType skeletonType = SkeletonType::Spine;  // which of the two to dress

  // Puts `skin` on the skeleton that skeletonType names, if that one is set.
  void UpdateSkin(std::string skin);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
};
