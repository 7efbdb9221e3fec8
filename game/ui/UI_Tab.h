// One entry of the pop-up panel stack: a panel switched by activating its object, or a panel group
// switched by its alpha and input flags (which may bring back a reference object when it hides).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

class UI_Tab {
 public:
  static constexpr int kPanel = 1;  // _showType of a panel entry
  static constexpr int kGroup = 2;  // _showType of a group entry

  std::string TabName;                              // "Setting", "Exit" or "Shop"
  engine::Ref<engine::GameObject> referenceObject;  // re-activated when a group entry hides

  UI_Tab(engine::GameObject* panel, std::string tabName);
  UI_Tab(engine::CanvasGroup* canvasGroup, std::string tabName, engine::GameObject* refObj);

  // A panel entry hides by deactivating its panel (asked to show, it activates it); a group entry
  // by alpha 0 and no input. On hiding, the reference object (if any) comes back.
  void Show(bool isShow);

  int showType() const { return _showType; }
  engine::GameObject* panel() const { return _panel.get(); }
  engine::CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }

 private:
  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  int _showType = kPanel;
};
