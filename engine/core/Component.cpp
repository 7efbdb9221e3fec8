/*
 * Turns changes of a component's own switch into paired OnEnable and OnDisable calls, and starts
 * and stops its routines through the World's scheduler. Object and World are reached through the
 * pointer that GameObject::AddComponent sets, so attach the component first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform; }
World& Component::world() const { return _gameObject->world(); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // On an inactive object only the flag changes; PropagateActivation reads it on activation.
  if (!_gameObject->activeInHierarchy() || IsDestroying()) return;
  World& w = world();
  if (enabled && !_onEnabled) {
    // Set before the hook, so an OnEnable that disables its own component still gets its
    // OnDisable.
    _onEnabled = true;
    CallGuarded(w, "OnEnable", this, [this] { OnEnable(); });
  } else if (!enabled && _onEnabled) {
    _onEnabled = false;
    CallGuarded(w, "OnDisable", this, [this] { OnDisable(); });
  }
  if (enabled) w.Reconsider(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // The component's own enabled flag isn't checked: a disabled one can start routines.
  if (!_gameObject->activeInHierarchy() || IsDestroying()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + _gameObject->name + "' is inactive");
    return {};
  }
  return world().routines().Start(this, std::move(routine));
}

void Component::StopAllCoroutines() { world().routines().StopAllOf(this); }

}  // namespace engine
