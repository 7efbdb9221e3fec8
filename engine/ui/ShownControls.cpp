/*
 * Lists the controls a player could see and press by walking the scene with an explicit stack,
 * parents before children and siblings in order. For each object that carries a control, its
 * screen rect is cut by the masks above it, and a raycast at the centre of what remains decides
 * whether something else covers it. The list holds raw pointers into the world, so it is good only
 * while those objects live.
 */
#include "engine/ui/ShownControls.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

Selectable* ControlOf(GameObject& o) {
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) return s;
  return nullptr;
}

bool IsUnder(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

bool DrawsSomething(const GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled()) return true;
  for (auto& child : o.children())
    if (DrawsSomething(*child)) return true;
  return false;
}

}  // namespace

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rects that do not meet give a negative difference, which is held to 0: spans 0..10 and 20..30
  // give x0 = 20, x1 = 10 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::vector<ShownControl> ShownControls(World& world, Vec2 screenSize) {
  std::vector<ShownControl> shown;
  std::vector<GameObject*> stack;
  for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping before the children are pushed drops the whole subtree.
    if (!o->activeInHierarchy() || o->IsDestroying()) continue;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    Selectable* control = ControlOf(*o);
    auto* rect = o->GetComponent<RectTransform>();
    if (!control || !rect || rect->worldSpace() || CanvasGroup::AlphaOf(*o) <= 0) continue;
    Rect r = rect->screenRect(screenSize);
    for (const GameObject* p = o->parent(); p; p = p->parent())
      if (const RectTransform* mask = RectMask2D::ClipRectOf(*p))
        r = Intersect(r, mask->screenRect(screenSize));
    if (r.width <= 0 || r.height <= 0) continue;
    auto hits = EventSystem::RaycastAll(world, r.center());
    // A hit on a descendant, such as a button's own label, still counts as the control. With no
    // hits at all nothing covers it, so it stays listed.
    if (!hits.empty() && !IsUnder(hits.front().gameObject, o)) continue;
    shown.push_back({o, control, r, !DrawsSomething(*o)});
  }
  return shown;
}

}  // namespace engine
