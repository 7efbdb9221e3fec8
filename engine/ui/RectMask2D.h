// A viewport mask: the rect of the UI object carrying it clips everything drawn below it and hides
// the parts of its subtree outside it from hit tests, so a scrolled list shows only its window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class GameObject;
class RectTransform;

// The clip is the object's rect as drawn (screenRect). Nested masks intersect, and a mask inside a
// world-space canvas is also held to the camera's view. The object's own graphics are clipped too.
class RectMask2D : public Component {
 public:
  // The rect that clips `object`'s subtree: its RectTransform when it carries an enabled mask and
  // has one, else null. Drawing and hit tests both ask this, so they agree on what is masked.
  static const RectTransform* ClipRectOf(const GameObject& object);

  static void Register(ComponentRegistry& registry) { registry.Add<RectMask2D>("RectMask2D"); }
};

}  // namespace engine
