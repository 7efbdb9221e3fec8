// A slider's value (0..1 between minValue and maxValue). Drawing and dragging come with the UI canvas;
// game code sets and reads `value`.
#pragma once

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class Slider : public Component {
 public:
  float minValue = 0, maxValue = 1;

  float value() const { return _value; }
  void SetValue(float v) { _value = std::clamp(v, minValue, maxValue); }

  static void Register(ComponentRegistry& registry) {
    registry.Add<Slider>("Slider").Field("minValue", &Slider::minValue).Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::_value);
  }

 private:
  float _value = 1;
};

}  // namespace engine
