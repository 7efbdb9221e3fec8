// Behaviour attached to a GameObject. The World calls the lifecycle hooks:
// Awake when created (or first activated), OnEnable/OnDisable on activation changes, Start once
// before the first Update, Update every frame while active and enabled, OnDestroy on destruction.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class Collider2D;
class GameObject;
class Transform;
class World;
struct Collision2D;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return _gameObject; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component; it stops when the component is destroyed or its
  // object deactivated. On an inactive object nothing starts and the handle is empty.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions do nothing and say so: the frame loop stops calling them on this component.
  virtual void Update() { _noUpdate = true; }
  virtual void FixedUpdate() { _noFixedUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics messages (engine/physics/PhysicsWorld.h): after the fixed step that began or ended a
  // contact, and trigger-stay after every step while a trigger overlaps.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

 private:
  friend class GameObject;
  friend class PhysicsWorld;
  friend class World;
  GameObject* _gameObject = nullptr;
  uint64_t _order = 0;  // creation number in its World: the frame's phases run in this order
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _noUpdate = false, _noFixedUpdate = false;  // the type has no per-frame work of that kind
  bool _onEnabled = false;  // OnEnable ran and OnDisable has not, so the two stay paired
};

}  // namespace engine
