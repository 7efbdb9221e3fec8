// A slider's value between minValue and maxValue, shown by stretching a fill rect (and moving an
// optional handle) across its parent. Game code sets and reads `value`; it is not dragged.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// With the value at fraction f of its range, the fill rect's anchorMax.x is f (its anchorMin.x is
// left as authored, so a fill anchored at 0 grows from the left) and the handle's anchorMin.x and
// anchorMax.x are both f. Both follow every SetValue and are set up when the slider starts.
class Slider : public Component {
 public:
  float minValue = 0, maxValue = 1;
  Ref<RectTransform> fillRect;    // optional
  Ref<RectTransform> handleRect;  // optional

  float value() const { return _value; }
  void SetValue(float v);
  // The value's place in its range, 0..1 (0 when the range is empty).
  float normalizedValue() const;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override { UpdateVisuals(); }
  void Start() override { SetValue(_value); }  // data may have written a value outside the range

 private:
  void UpdateVisuals();
  float _value = 1;
};

}  // namespace engine
