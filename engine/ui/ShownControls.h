// The buttons and toggles a player sees on the screen right now, with where they lie: what a note
// laid over the screen must keep clear of, and what a layout check looks at.
#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {

class GameObject;
class Selectable;
class World;

struct ShownControl {
  GameObject* object = nullptr;
  Selectable* control = nullptr;  // its first enabled Selectable
  Rect rect;                      // screen pixels, origin bottom left; cut by the scroll masks above it
  bool drawsNothing = false;      // no enabled graphic on it or below it: a bare tap area
};

// Controls of `world`'s screen-space canvases that are active in their hierarchy, not faded out by a
// canvas group, not scrolled out of their mask, and topmost at their rect's centre (a control
// under a modal panel is not shown). In the order of a depth-first walk of the scene.
std::vector<ShownControl> ShownControls(World& world, Vec2 screenSize);

// The overlap of two rects, empty (zero size) when they do not meet.
Rect Intersect(Rect a, Rect b);

}  // namespace engine
