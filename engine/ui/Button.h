// A pressable control: when clicked while interactable, it invokes the operations bound to it in
// scene data, in order. It shows its state through its target graphic (see Selectable).
#pragma once

#include <vector>

#include "engine/core/BoundAction.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  std::vector<BoundAction> onClick;
  Event<> clicked;  // for code listening to the button; raised after the bound actions

  // What a finger lifting on the button does. Returns whether anything ran.
  bool Click() override;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
