// What buttons and toggles share: whether they take clicks, the graphic that shows their state,
// the colour each state multiplies into it, and the slight shrink while a finger holds them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The event system presses the control under the pointer when it goes down (SetPressed) and clicks
// it when the pointer lifts over it again. State colours multiply into the target graphic's drawn
// colour (its own `color` field is left alone):
//   disabled (not interactable, or under a non-interactable canvas group) > pressed > normal.
class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // unset: the Graphic on this object
  Color normalColor = Color::White();
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float pressedScale = 0.95f;  // of the rect, about its pivot, while held

  // Interactable, active and enabled, and no canvas group above turns it off.
  bool IsInteractable() const;
  bool isPressed() const { return _pressed; }
  // The graphic that shows the state (null when there is none).
  Graphic* stateGraphic() const;
  // The colour of the current state.
  Color stateColor() const;

  // What a finger lifting on the control does. Returns whether anything ran.
  virtual bool Click() = 0;
  // Held or let go by the pointer: shrinks or restores this object's rect.
  void SetPressed(bool pressed);

 protected:
  void OnDisable() override { SetPressed(false); }

  template <class T>
  static ComponentTypeBuilder<T>& RegisterLook(ComponentTypeBuilder<T>& type) {
    return type.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressedScale", &Selectable::pressedScale);
  }

 private:
  bool _pressed = false;
};

}  // namespace engine
