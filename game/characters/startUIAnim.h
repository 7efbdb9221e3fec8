// Two actions for scene data that make a UI character run or stand (bound to buttons and panels).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/characters/BaseGraphicSpine.h"

//   { "type": "startUIAnim", "charactorAnim": "#figure" }
class startUIAnim : public engine::Component {
 public:
  engine::Ref<BaseGraphicSpine> charactorAnim;

  void StartAnim();  // run, looping
  void EndAnim();    // idle, looping

  static void Register(engine::ComponentRegistry& registry);
};
