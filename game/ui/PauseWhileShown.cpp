/*
 * Takes a named hold on the world's clock when enabled, and keeps it in _pause until disabling
 * releases it.
 */
#include "game/ui/PauseWhileShown.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void PauseWhileShown::OnEnable() { _pause = world().clock().Pause(gameObject()->name + " shown"); }

void PauseWhileShown::OnDisable() { _pause.Release(); }

void PauseWhileShown::Register(engine::ComponentRegistry& registry) {
  registry.Add<PauseWhileShown>("PauseWhileShown");
}
