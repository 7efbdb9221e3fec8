/*
 * Works out what the canvas groups over an object add up to, by walking from the object through
 * its parents and folding each enabled group into a result that starts at 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  // Starts at the object itself, so its own group counts too.
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) fn(*g);
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float a = 1;
  // Clamped per group, so an alpha of 2 can't make up for a parent's 0.5: the result is 0.5.
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

void CanvasGroup::Register(ComponentRegistry& registry) {
  registry.Add<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
