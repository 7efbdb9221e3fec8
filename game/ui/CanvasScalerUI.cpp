// The width-or-height match of the canvas from its rect's proportions.
#include "game/ui/CanvasScalerUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/remoteconfig/TamberRemoteConfig.h"

void CanvasScalerUI::Awake() {
  SetScale();
  engine::RenderSystem::Of(world()).screenResized.Subscribe(this, &CanvasScalerUI::OnScreenResized);
}

// The canvas's rect follows the screen, so SetScale measures the new shape.
void CanvasScalerUI::OnScreenResized(engine::Vec2 size) { SetScaleFor(size); }

void CanvasScalerUI::SetScale() { SetScaleFor(engine::RenderSystem::Of(world()).screenSize()); }

void CanvasScalerUI::SetScaleFor(engine::Vec2 screen) {
  if (!AutoScale) return;
  auto* scaler = gameObject()->GetComponent<engine::RectTransform>();
  if (!scaler) return;
  // Canvas units or pixels alike: only the proportion counts.
  const engine::Rect rect = scaler->canvasRect(screen);
  if (rect.width <= 0 || rect.height <= 0) return;  // no screen to measure yet
  const engine::Vec2 reference = scaler->referenceResolution;
  if (reference.x <= 0 || reference.y <= 0) return;
  // Matching the width of a screen wider than the design would push the top and bottom of the
  // layout out of the window; matching its height keeps all of it inside, with room at the sides.
  scaler->matchWidthOrHeight = rect.width / rect.height > reference.x / reference.y ? 1.0f : 0.0f;
}

void CanvasScalerUI::SetText() {
  if (txt) txt->text = TamberRemoteConfig::GetStringConfig("cappingtimeinter", "xxx");
  if (txt2) txt2->text = TamberRemoteConfig::GetBoolConfig("isturnonads", false) ? "True" : "False";
}

void CanvasScalerUI::FetchNow() { TamberRemoteConfig::FetchDataNow(); }

void CanvasScalerUI::Register(engine::ComponentRegistry& registry) {
  registry.Add<CanvasScalerUI>("CanvasScalerUI")
      .Field("AutoScale", &CanvasScalerUI::AutoScale)
      .Field("txt", &CanvasScalerUI::txt)
      .Field("txt2", &CanvasScalerUI::txt2)
      .Action("SetScale", &CanvasScalerUI::SetScale)
      .Action("SetText", &CanvasScalerUI::SetText)
      .Action("FetchNow", &CanvasScalerUI::FetchNow);
}
