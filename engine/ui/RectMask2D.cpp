// Which rect, if any, masks an object's subtree.
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const RectTransform* RectMask2D::ClipRectOf(const GameObject& object) {
  for (auto& c : object.components())
    if (auto* m = dynamic_cast<const RectMask2D*>(c.get()); m && m->enabled() && !m->IsDestroying())
      return object.GetComponent<RectTransform>();
  return nullptr;
}

}  // namespace engine
