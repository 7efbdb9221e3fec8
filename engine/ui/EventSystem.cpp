// The UI hit test: canvases in order, elements in drawing order, hits topmost first.
#include "engine/ui/EventSystem.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct CanvasRoot {
  RectTransform* canvas;
  GameObject* object;
};

// Canvases: the topmost RectTransforms, found in scene order below objects without one.
void FindCanvases(GameObject& o, std::vector<CanvasRoot>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* r = o.GetComponent<RectTransform>()) {
    out.push_back({r, &o});
    return;
  }
  for (auto& c : o.children()) FindCanvases(*c, out);
}

void Collect(GameObject& o, int uiLayer, Vec2 point, Vec2 screen, int& depth,
             std::vector<RaycastResult>& hits) {
  if (!o.activeInHierarchy() || o.IsDestroying()) return;
  int mine = depth++;
  if (o.layer == uiLayer) {
    RectTransform* r = o.GetComponent<RectTransform>();
    if (r && r->raycastTarget && r->enabled() && r->Contains(point, screen)) hits.push_back({&o, r, mine});
  }
  for (auto& c : o.children()) Collect(*c, uiLayer, point, screen, depth, hits);
}

}  // namespace

void EventSystem::Update() {
  auto& input = InputSystem::Of(world());
  auto topmostButton = [&]() -> GameObject* {
    for (const RaycastResult& hit : RaycastAll(world(), input.mousePosition()))
      if (hit.gameObject->GetComponent<Button>()) return hit.gameObject;
    return nullptr;
  };
  if (input.GetMouseButtonDown(0)) _pressed = topmostButton();
  if (input.GetMouseButtonUp(0)) {
    GameObject* released = topmostButton();
    if (released && _pressed.get() == released) released->GetComponent<Button>()->Click();
    _pressed.reset();
  }
}

EventSystem* EventSystem::current() {
  World* w = World::Current();
  return w ? w->FindObjectOfType<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPosition) {
  World* w = World::Current();
  return w ? RaycastAll(*w, screenPosition) : std::vector<RaycastResult>{};
}

std::vector<RaycastResult> EventSystem::RaycastAll(World& world, Vec2 point) {
  std::vector<RaycastResult> hits;
  int uiLayer = Layers::NameToLayer("UI");
  if (uiLayer < 0) return hits;
  std::vector<CanvasRoot> canvases;
  for (auto& r : world.roots()) FindCanvases(*r, canvases);
  std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  Vec2 screen = RenderSystem::Of(world).screenSize();
  int depth = 0;
  for (auto& c : canvases) Collect(*c.object, uiLayer, point, screen, depth, hits);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  return hits;
}

}  // namespace engine
