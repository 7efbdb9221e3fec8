/*
 * Hands one registry to the Register function of the rigid body, the four colliders and the hinge;
 * a new physics component needs its own line here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  Rigidbody2D::Register(registry);
  CircleCollider2D::Register(registry);
  BoxCollider2D::Register(registry);
  PolygonCollider2D::Register(registry);
  EdgeCollider2D::Register(registry);
  HingeJoint2D::Register(registry);
}

}  // namespace engine
