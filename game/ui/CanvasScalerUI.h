// Picks the canvas scaling rule for the screen's shape: a screen wider than the canvas's reference
// shape (9:16 for the portrait design) scales the interface by its height, any other by its width,
// so the whole reference layout always fits and no control is cut off. Decided when created and
// again whenever the screen changes size (a desktop window resized by its player).
// Two diagnostic actions show remote settings in txt and txt2 and fetch them again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

// On the canvas object, after its RectTransform: { "type": "CanvasScalerUI", "AutoScale": true }
class CanvasScalerUI : public engine::Component {
 public:
  bool AutoScale = true;
  engine::Ref<engine::Text> txt;   // diagnostic readout
  engine::Ref<engine::Text> txt2;  // diagnostic readout

  void SetScale();
  // Diagnostic actions bound in the scene data: show two remote settings, and fetch them now.
  void SetText();
  void FetchNow();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;

 private:
  void OnScreenResized(engine::Vec2 size);  // pixels
  void SetScaleFor(engine::Vec2 screen);     // pixels
};
