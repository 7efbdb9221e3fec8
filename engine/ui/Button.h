// A pressable control: when clicked while interactable, it invokes the operations bound to it in
// scene data, in order. Drawing and hit-testing come with the UI canvas.
#pragma once

#include <vector>

#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<BoundAction> onClick;
  Event<> clicked;  // for code listening to the button; raised after the bound actions

  // What a finger lifting on the button does. Returns whether anything ran.
  bool Click();

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
