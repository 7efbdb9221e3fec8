// The UI hit test: canvases in order, elements in drawing order, hits topmost first.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

bool GroupsBlockRaycasts(const GameObject& o) {
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts)
      return false;
  return true;
}

// `blocks`: no canvas group above `o` has turned hits off (a group turns off its whole subtree) and
// no mask above it leaves the point out. The walk goes on below either, so depths stay drawing order.
void Collect(GameObject& o, int uiLayer, Vec2 point, Vec2 screen, bool blocks, int& depth,
             std::vector<RaycastResult>& hits) {
  if (!o.activeInHierarchy() || o.IsDestroying()) return;
  int mine = depth++;
  blocks = blocks && GroupsBlockRaycasts(o);
  if (blocks && o.layer == uiLayer) {
    RectTransform* r = o.GetComponent<RectTransform>();
    if (r && r->raycastTarget && r->enabled() && r->Contains(point, screen)) hits.push_back({&o, r, mine});
  }
  if (const RectTransform* mask = RectMask2D::ClipRectOf(o); mask && !mask->Contains(point, screen))
    blocks = false;
  for (auto& c : o.children()) Collect(*c, uiLayer, point, screen, blocks, depth, hits);
}

// The control that takes the pointer's events at a hit: the hit object's own enabled control, or the
// nearest one above it on the same canvas (a label inside a button presses the button).
Selectable* ControlAt(const RaycastResult& hit) {
  for (GameObject* o = hit.gameObject; o; o = o->parent()) {
    for (auto& c : o->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) return s;
    auto* r = o->GetComponent<RectTransform>();
    if (r && r->isCanvas()) break;
  }
  return nullptr;
}

}  // namespace

void EventSystem::Update() {
  auto& input = InputSystem::Of(world());
  Vec2 at = input.mousePosition();
  // Only the topmost element takes the pointer: a panel over a button keeps the button from clicking.
  auto topmost = [&]() -> std::optional<RaycastResult> {
    std::vector<RaycastResult> hits = RaycastAll(world(), at);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
  };
  if (input.GetMouseButtonDown(0)) {
    Release();
    StopScrolling();
    if (std::optional<RaycastResult> hit = topmost()) {
      Selectable* s = ControlAt(*hit);
      if (s && s->IsInteractable()) {
        _pressed = s;
        s->SetPressed(true);
      }
      _scrolling = ScrollViewAt(*hit, at);
    }
  }
  // Asked on the lifting frame too, so a flick whose movement shows only then cannot click.
  if (ScrollRect* view = _scrolling.get(); view && (input.GetMouseButton(0) || input.GetMouseButtonUp(0)))
    if (view->Drag(at)) Release();
  // The wheel goes to the scroll view under the pointer; not while a finger drags one.
  if (Vec2 wheel = input.mouseScrollDelta(); (wheel.x != 0 || wheel.y != 0) && !input.GetMouseButton(0))
    if (std::optional<RaycastResult> hit = topmost())
      NearestScrollView(*hit, [&](ScrollRect& view) { return view.Scroll(at, wheel); });
  // A control that stops taking clicks while held lets go without clicking.
  if (Selectable* held = _pressed.get(); held && !held->IsInteractable()) Release();
  if (input.GetMouseButtonUp(0)) {
    std::optional<RaycastResult> hit = topmost();
    Selectable* released = hit ? ControlAt(*hit) : nullptr;
    Selectable* held = _pressed.get();
    Release();
    StopScrolling();
    if (released && released == held) released->Click();
  }
}

void EventSystem::Release() {
  if (Selectable* s = _pressed.get()) s->SetPressed(false);
  _pressed.reset();
}

template <class Accepts>
ScrollRect* EventSystem::NearestScrollView(const RaycastResult& hit, Accepts accepts) {
  for (GameObject* o = hit.gameObject; o; o = o->parent()) {
    for (auto& c : o->components())
      if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && s->enabled() && accepts(*s)) return s;
    auto* r = o->GetComponent<RectTransform>();
    if (r && r->isCanvas()) break;
  }
  return nullptr;
}

ScrollRect* EventSystem::ScrollViewAt(const RaycastResult& hit, Vec2 screen) {
  return NearestScrollView(hit, [&](ScrollRect& view) { return view.BeginDrag(screen); });
}

void EventSystem::StopScrolling() {
  if (ScrollRect* s = _scrolling.get()) s->EndDrag();
  _scrolling.reset();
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
  std::vector<RectTransform*> all = RectTransform::CanvasesOf(world);
  std::vector<const RectTransform*> canvases(all.begin(), all.end());
  std::stable_sort(canvases.begin(), canvases.end(), [](const RectTransform* a, const RectTransform* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return RaycastCanvases(world, canvases, point);
}

std::vector<RaycastResult> EventSystem::RaycastCanvases(World& world,
                                                        const std::vector<const RectTransform*>& canvases,
                                                        Vec2 point) {
  std::vector<RaycastResult> hits;
  int uiLayer = Layers::NameToLayer("UI");
  if (uiLayer < 0) return hits;
  Vec2 screen = RenderSystem::Of(world).screenSize();
  int depth = 0;
  for (const RectTransform* c : canvases) {
    GameObject& o = *c->gameObject();
    Collect(o, uiLayer, point, screen, CanvasGroup::BlocksRaycastsAt(o), depth, hits);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  return hits;
}

}  // namespace engine
