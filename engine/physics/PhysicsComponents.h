// Registers the physics components with scene data (Rigidbody2D, the colliders, HingeJoint2D),
// so a scene or template may name them.
#pragma once

#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
