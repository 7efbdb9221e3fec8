// Slider values clamped to their range, and the fill and handle rects that show them.
#include "engine/ui/Slider.h"

namespace engine {

// Keeps a slider's value within its range and shows it as a fraction written into the anchors of
// the fill and handle rects.
void Slider::SetValue(float v) {
  // std::clamp needs its bounds in order, and minValue may be the larger.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  _value = std::clamp(v, lo, hi);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  if (!(std::fabs(range) > 1e-12f)) return 0;
  // A reversed range works too: 7.5 between 10 and 0 gives -2.5 / -10 = 0.25.
  return std::clamp((_value - minValue) / range, 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
  float f = normalizedValue();
  if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = f;
  if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = f;
}

void Slider::Register(ComponentRegistry& registry) {
  registry.Add<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::_value)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
}

}  // namespace engine
