// A small UI hit test for scene code: which UI elements lie under a screen point, logged by name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec2.h"
#include "engine/ui/EventSystem.h"

class GraphicRaycastCustom : public engine::Component {
 public:
  static engine::Ref<GraphicRaycastCustom> Instance;

  engine::Ref<engine::EventSystem> m_EventSystem;

  // Logs "Hit <name>" for every UI element under `pos` (screen pixels), then "count:<n>"; true when
  // more than `layerCount` elements were hit.
  bool CheckTouchUI(engine::Vec2 pos, int layerCount);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
};
