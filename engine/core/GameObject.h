// A named object in a scene with a transform, components and children. A GameObject owns its
// components and its children; the World owns the roots. Create them through the World
// (CreateGameObject, Instantiate) and remove them with World::Destroy, which is deferred.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{*this};

  World& world() const { return _world; }

  // Adds a component; Awake (and OnEnable) run at once when the object is active. Null when that
  // Awake destroyed the component or its object (a second single instance removing itself).
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : _children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  void SetActive(bool active);
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;

  GameObject* parent() const { return _parent; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
  // Moves this object under `newParent` (nullptr: to the scene root), keeping its world pose when asked.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  GameObject* FindChild(std::string_view childName) const;  // direct children only

  bool CompareTag(std::string_view t) const { return tag == t; }

 private:
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : _children) child->CollectInChildren(out, includeInactive);
  }
  // Runs the activation hooks of this subtree after its effective activity changed.
  void PropagateActivation(bool nowActive);

  World& _world;
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _persistent = false;  // survives scene loads (roots only)
  // activeInHierarchy, remembered while no object's activity or parent has changed since.
  static void ActivationChanged() { ++_activationEpoch; }
  static uint64_t _activationEpoch;
  mutable uint64_t _activeEpoch = 0;
  mutable bool _activeCached = false;
};

}  // namespace engine
