// CharactorSkin: the stored skin at start, the shop's choice afterwards.
#include "game/characters/CharactorSkin.h"

#include "engine/store/Prefs.h"
#include "game/core/MsgBus.h"

void CharactorSkin::Start() {
  UpdateSkin(engine::Prefs::GetString(kSkinKey, kDefaultSkin));
  // A scene without the bus (the loading screen) only shows the stored skin.
  if (MsgBus::_) MsgBus::_->OnUpdateCharactorSkin.Subscribe(this, &CharactorSkin::UpdateSkin);
}

void CharactorSkin::UpdateSkin(std::string skin) {
  switch (skeletonType) {
    case SkeletonType::Graphic:
      if (graphicSkeleton) graphicSkeleton->SetSkinSkeletonGraphic(skin);
      break;
    case SkeletonType::Spine:
      if (spineSkeleton) spineSkeleton->SetSkinSkeleton(skin);
      break;
  }
}

void CharactorSkin::Register(engine::ComponentRegistry& registry) {
  registry.Add<CharactorSkin>("CharactorSkin")
      .Field("currentSkin", &CharactorSkin::currentSkin)
      .Field("spineSkeleton", &CharactorSkin::spineSkeleton)
      .Field("graphicSkeleton", &CharactorSkin::graphicSkeleton)
      .Field("skeletonType", &CharactorSkin::skeletonType)
      .Action("UpdateSkin", &CharactorSkin::UpdateSkin);
}
