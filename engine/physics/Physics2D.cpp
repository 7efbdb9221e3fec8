/*
 * Forwards each static call to the PhysicsWorld of the current World. Calls that read use only a
 * physics world that already exists and otherwise return a neutral answer: no hit, null, false or
 * default gravity. Calls that change settings go through PhysicsWorld::Of and do nothing without a
 * World.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Queries do not make a physics world: without one there is nothing to hit.
PhysicsWorld* Existing() {
  World* w = World::Current();
  return w ? w->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  PhysicsWorld* p = Existing();
  return p ? p->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  PhysicsWorld* p = Existing();
  return p ? p->OverlapPoint(point, layerMask) : nullptr;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (World* w = World::Current()) PhysicsWorld::Of(*w).IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsWorld* p = Existing();
  return p && p->GetIgnoreLayerCollision(layerA, layerB);
}

Vec2 Physics2D::gravity() {
  PhysicsWorld* p = Existing();
  // The same value the PhysicsWorld constructor starts with, so the two must change together.
  return p ? p->gravity() : Vec2{0, -9.81f};
}

void Physics2D::SetGravity(Vec2 g) {
  if (World* w = World::Current()) PhysicsWorld::Of(*w).SetGravity(g);
}

}  // namespace engine
