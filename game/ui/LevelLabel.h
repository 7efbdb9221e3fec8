// A label showing the current level number ("Level 3"), refreshed when OnUpdateCurrentLevelLabel is
// raised; a label of the last level keeps its authored text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelLabelType.h"

// In data the type is written "labelType" ("type" names the component): { "type": "LevelLabel",
//   "lvLabel": "#label", "labelType": "current" }
class LevelLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> lvLabel;  // optional
  LevelLabelType type = LevelLabelType::current;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  void UpdateCurrentLevel();
};
