// A group over a UI subtree: its alpha multiplies everything drawn below it, and clearing
// `interactable` or `blocksRaycasts` turns off buttons or hit tests below it. Nested groups combine.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // What the enabled groups on `object` and above it hand down.
  static float AlphaOf(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
