// Picks the canvas scaling rule for the screen's shape: a screen at least twice as wide as high
// scales the interface by its height, any other by its width. Decided once, when created.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

// On the canvas object, after its RectTransform: { "type": "CanvasScalerUI", "AutoScale": true }
class CanvasScalerUI : public engine::Component {
 public:
  static constexpr float kWideRatio = 2;  // width ÷ height from which height is matched

  bool AutoScale = true;
  engine::Ref<engine::Text> txt;   // diagnostic readout
  engine::Ref<engine::Text> txt2;  // diagnostic readout

  void SetScale();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override { SetScale(); }
};
