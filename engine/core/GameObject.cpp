#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name_) : name(std::move(name_)), _world(world) {}

GameObject::~GameObject() = default;

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_gameObject = this;
  _components.push_back(std::move(component));
  _world.Register(c);
  if (activeInHierarchy()) {
    ++_world._deferDepth;  // an Awake that destroys this object must not free it under our feet
    c->_awoken = true;
    CallGuarded(_world, "Awake", c, [c] { c->Awake(); });
    if (c->_enabled && !c->IsDestroying()) {
      c->_onEnabled = true;
      CallGuarded(_world, "OnEnable", c, [c] { c->OnEnable(); });
    }
    --_world._deferDepth;
    bool gone = c->IsDestroying();  // its Awake destroyed it (or its object): nothing to hand back
    // Runs only outside a frame and once no outer call is still deferring. The queue may free c,
    // so `gone` has to be read before it.
    if (!_world._inFrame && _world._deferDepth == 0) _world.RunDestroyQueue();
    if (gone) return nullptr;
  }
  return c;
}

uint64_t GameObject::_activationEpoch = 1;

bool GameObject::activeInHierarchy() const {
  // Asked for every component every frame: remembered until any object's activity or parent changes.
  if (_activeEpoch != _activationEpoch) {
    // Active means switched on here and in every ancestor: with A on, B off below it and C on
    // below B, C reads inactive.
    _activeCached = _activeSelf && (!_parent || _parent->activeInHierarchy());
    _activeEpoch = _activationEpoch;
  }
  return _activeCached;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  bool parentActive = !_parent || _parent->activeInHierarchy();
  _activeSelf = active;
  ActivationChanged();
  // Under an inactive parent only the flag changes; the hooks wait until the ancestors become
  // active.
  if (!parentActive) return;
  ++_world._deferDepth;  // a hook that destroys this object (a second single instance waking) must wait
  PropagateActivation(active);
  --_world._deferDepth;
  if (!_world._inFrame && _world._deferDepth == 0) _world.RunDestroyQueue();
}

void GameObject::PropagateActivation(bool nowActive) {
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->IsDestroying()) continue;
    if (nowActive) {
      if (!c->_awoken) {
        c->_awoken = true;
        CallGuarded(_world, "Awake", c, [c] { c->Awake(); });
      }
      if (c->_enabled && !c->_onEnabled) {
        c->_onEnabled = true;
        CallGuarded(_world, "OnEnable", c, [c] { c->OnEnable(); });
      }
      _world.Reconsider(c);  // active again: back on the lists of the frame's phases
    } else {
      // Deactivation stops the routines for good, as reactivation does not resume them.
      _world.routines().StopAllOf(c);
      if (c->_onEnabled) {
        c->_onEnabled = false;
        CallGuarded(_world, "OnDisable", c, [c] { c->OnDisable(); });
      }
    }
  }
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i]->_activeSelf) _children[i]->PropagateActivation(nowActive);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == _parent) return;
  for (GameObject* p = newParent; p; p = p->_parent)
    assert(p != this && "an object cannot become its own descendant");
  Vec2 pos = transform.position();
  float rot = transform.rotation();
  // Taken before the move, to compare with the state under the new parent. An object that is
  // itself switched off reads false both times and gets no hooks.
  bool wasActive = activeInHierarchy();
  auto& from = _parent ? _parent->_children : _world._roots;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  assert(it != from.end());
  // Ownership is taken out first, as erasing a filled slot would delete this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  _parent = newParent;
  ActivationChanged();
  (newParent ? newParent->_children : _world._roots).push_back(std::move(self));
  if (newParent) _persistent = false;
  if (worldPositionStays) {
    transform.SetPosition(pos);
    transform.SetRotation(rot);
  }
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) {
    // Only this subtree's effective state changed.
    bool self = _activeSelf;
    _activeSelf = true;
    ActivationChanged();
    PropagateActivation(nowActive);
    _activeSelf = self;
    ActivationChanged();
  }
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (auto& c : _children)
    if (c->name == childName) return c.get();
  return nullptr;
}

}  // namespace engine
