// The attempt's screens as the game flow sees them: the start (home) panel and the end panel.
// The countdowns that time an attempt join it with the win rules.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class UIController : public engine::Component {
 public:
  static engine::Ref<UIController> _;

  engine::Ref<engine::GameObject> StartPanel;
  engine::Ref<engine::Text> endLabel;          // optional
  engine::Ref<engine::GameObject> panelEnd;    // optional
  engine::Ref<engine::GameObject> panelWin;    // optional
  engine::Ref<engine::GameObject> panelLose;   // optional

  void ShowEnd(bool isWin);
  void BackToHome();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
};
