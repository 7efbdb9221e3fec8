#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const BoundAction& action : std::vector(onClick)) action.Invoke();
  clicked.Raise();
  return true;
}

void Button::Register(ComponentRegistry& registry) {
  registry.Add<Button>("Button").Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

}  // namespace engine
