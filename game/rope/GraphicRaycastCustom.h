// A small UI hit test for scene code: which elements of its own canvas lie under a screen point,
// logged by name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"

class GraphicRaycastCustom : public engine::Component {
 public:
  static engine::Ref<GraphicRaycastCustom> Instance;

  engine::Ref<engine::EventSystem> m_EventSystem;

  // Logs "Hit <name>" for every element its canvas has under `pos` (screen pixels), then
  // "count:<n>"; true when more than `layerCount` elements were hit. Without a raycaster on its
  // object nothing is hit.
  bool CheckTouchUI(engine::Vec2 pos, int layerCount);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<engine::GraphicRaycaster> _raycaster;  // the one beside it, on its canvas
};
