// Control states: interactability through canvas groups, state colours and the held shrink.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Works out a control's state afresh at each call from its own flags, its object and the canvas
// groups, while SetPressed keeps the pressed flag and the rect's pressScale in step.
bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && !IsDestroying() &&
         CanvasGroup::InteractableAt(*gameObject());
}

Graphic* Selectable::stateGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

Color Selectable::stateColor() const {
  // Tested before _pressed, so a control held while it becomes non-interactable shows
  // disabledColor.
  if (!IsInteractable()) return disabledColor;
  return _pressed ? pressedColor : normalColor;
}

void Selectable::SetPressed(bool pressed) {
  if (_pressed == pressed) return;
  _pressed = pressed;
  if (auto* rect = gameObject()->GetComponent<RectTransform>()) rect->pressScale = pressed ? pressedScale : 1;
}

}  // namespace engine
