// The UI hit test: which UI elements lie under a screen point, topmost first, so the game can ask
// whether the pointer is over the UI.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec2.h"

namespace engine {

class GameObject;
class RectTransform;
class ScrollRect;
class Selectable;
class World;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  RectTransform* rectTransform = nullptr;
  int depth = 0;  // drawing order; higher lies on top
};

// A UI element is an object on the layer named "UI", active in its hierarchy, with an enabled
// RectTransform whose raycastTarget is set, no canvas group at or above it with blocksRaycasts
// cleared, and no RectMask2D above it whose rect leaves the point out. Its rect is the one drawn
// (scales and world-space canvases included). Elements stack in drawing order: canvases by
// sortingOrder (ties in scene order), inside a canvas parents before children and earlier siblings
// before later ones; the last drawn is topmost. The EventSystem component marks a scene's event
// system so data can refer to it; the hit test itself is static.
class EventSystem : public Component {
 public:
  // The first active event system of the current World, or null.
  static EventSystem* current();

  // Every UI element under `screenPosition` (pixels, origin bottom left), topmost first, in the
  // current World (none without one).
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPosition);
  static std::vector<RaycastResult> RaycastAll(World& world, Vec2 screenPosition);
  // The UI elements of `canvases` alone (given in stacking order, lowest first) under
  // `screenPosition`, topmost first: the one hit collection behind RaycastAll and GraphicRaycaster.
  static std::vector<RaycastResult> RaycastCanvases(World& world,
                                                    const std::vector<const RectTransform*>& canvases,
                                                    Vec2 screenPosition);

  static void Register(ComponentRegistry& registry) { registry.Add<EventSystem>("EventSystem"); }

 protected:
  // Clicks: the topmost element under the pointer belongs to a control (a button or toggle on it
  // or above it). The control is pressed when the pointer goes down there while it is
  // interactable, and clicked when the pointer lifts with the same control topmost.
  // Drags: the nearest ScrollRect at or above that element whose viewport holds the pointer follows
  // it while held; once it says the drag has taken over, the pressed control is let go unclicked.
  // The wheel: the nearest ScrollRect at or above the topmost element whose viewport holds the
  // pointer takes the frame's scroll, unless the pointer is held.
  void Update() override;
  void OnDisable() override {
    Release();
    StopScrolling();
  }

 private:
  void Release();
  void StopScrolling();
  // The scroll view that takes a drag starting at `hit`: the nearest enabled one at or above it on the
  // same canvas that agrees to follow the pointer (the pointer lies inside its viewport).
  static ScrollRect* ScrollViewAt(const RaycastResult& hit, Vec2 screen);
  // The nearest enabled scroll view at or above `hit` on its canvas for which `accepts` is true.
  template <class Accepts>
  static ScrollRect* NearestScrollView(const RaycastResult& hit, Accepts accepts);
  Ref<Selectable> _pressed;    // the control held by the pointer
  Ref<ScrollRect> _scrolling;  // the scroll view following the pointer
};

}  // namespace engine
