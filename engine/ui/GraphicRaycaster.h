// A canvas's own hit test: the UI elements of the one canvas it sits on under a screen point, where
// EventSystem::RaycastAll looks through every canvas of the World.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec2.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// In scene data: { "type": "GraphicRaycaster" }, on a canvas object (on an object inside a canvas
// it casts that canvas).
class GraphicRaycaster : public Component {
 public:
  // The elements of this canvas under `screenPosition` (pixels, origin bottom left), topmost first;
  // none when the object carries no RectTransform or while the raycaster is disabled.
  std::vector<RaycastResult> Raycast(Vec2 screenPosition) const;

  static void Register(ComponentRegistry& registry) { registry.Add<GraphicRaycaster>("GraphicRaycaster"); }
};

}  // namespace engine
