// An on/off control: a click flips `isOn` (while interactable), shows or hides its checkmark
// graphic and reports the new value to bound actions and to code listening to `valueChanged`. It
// presses, clicks and shows its state like a button (see Selectable).
#pragma once

#include <vector>

#include "engine/core/BoundAction.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;                     // optional checkmark, enabled exactly while on
  std::vector<BoundAction> onValueChanged;  // invoked after each change
  Event<bool> valueChanged;

  bool isOn() const { return _isOn; }
  // Changes the value; a real change updates the checkmark and notifies.
  void SetIsOn(bool on);
  // What a click does. Returns whether it changed anything.
  bool Click() override;

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  bool _isOn = false;
};

}  // namespace engine
