// The shop's tab bar: button i shows tab i and hides the others, and runs tab i's bound actions
// (the shop refreshes its preview there); the current tab's button is the one that cannot be pressed.
#pragma once

#include <vector>

#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

//   { "type": "TabView", "buttons": ["#tabA", "#tabB"], "tabs": ["#listA", "#listB"],
//     "tabOnSelects": [ [ { "target": "#shop", "call": "SetSelected" } ], [ … ] ] }
class TabView : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Button>> buttons;
  std::vector<engine::Ref<engine::GameObject>> tabs;           // one per button, same order
  std::vector<std::vector<engine::BoundAction>> tabOnSelects;  // one list per button, same order

  void SelectTab(int index);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;  // tab 0 starts as the current one
};
