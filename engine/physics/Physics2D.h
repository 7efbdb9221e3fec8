// Physics queries and settings of the live World (World::Current()), in the shape game code
// expects: Physics2D::Raycast(origin, direction, distance, layerMask). Without a live World or
// physics nothing is hit. See PhysicsWorld::Raycast for the exact rules.
#pragma once

#include <limits>

#include "engine/core/Vec2.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 2;  // "Ignore Raycast"
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  // A ray of `distance` world units along `direction` (its length does not matter). Starting inside
  // a collider hits it at distance 0, even with a zero direction; distance <= 0 hits nothing.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              int layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
};

}  // namespace engine
