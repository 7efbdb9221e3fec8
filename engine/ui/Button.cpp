// Button clicks: bound actions in order, then the code event.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Button::Click() {
  if (!IsInteractable()) return false;
  for (const BoundAction& action : std::vector(onClick)) action.Invoke();
  clicked.Raise();
  return true;
}

void Button::Register(ComponentRegistry& registry) {
  auto type = registry.Add<Button>("Button");
  RegisterLook(type).Field("onClick", &Button::onClick);
}

}  // namespace engine
