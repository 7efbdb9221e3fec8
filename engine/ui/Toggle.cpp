// Toggle clicks: flip the value, show or hide the checkmark, notify.
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

// Brings the graphic in line with the initial value without notifying anyone.
void Toggle::Start() {
  if (graphic) graphic->SetEnabled(_isOn);
}

void Toggle::SetIsOn(bool on) {
  if (_isOn == on) return;
  _isOn = on;
  if (graphic) graphic->SetEnabled(on);
  // Runs over a copy, so an action may change the list while it is being walked. The value and
  // graphic are already updated when the first action runs.
  for (const BoundAction& action : std::vector(onValueChanged)) action.Invoke();
  valueChanged.Raise(on);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  SetIsOn(!_isOn);
  return true;
}

void Toggle::Register(ComponentRegistry& registry) {
  auto type = registry.Add<Toggle>("Toggle");
  RegisterLook(type)
      .Field("isOn", &Toggle::_isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace engine
