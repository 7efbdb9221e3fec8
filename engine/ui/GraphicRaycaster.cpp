// GraphicRaycaster: the event system's hit collection, run over one canvas.
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vec2 screenPosition) const {
  auto* rect = gameObject()->GetComponent<RectTransform>();
  if (!rect || !isActiveAndEnabled()) return {};
  return EventSystem::RaycastCanvases(world(), {&rect->canvas()}, screenPosition);
}

}  // namespace engine
