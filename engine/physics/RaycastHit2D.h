// What a ray cast found: the collider, where and at which distance. Reads as false when nothing
// was hit. A ray that starts inside a collider hits it at distance 0, at its own origin.
#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;          // world position of the hit
  Vec2 normal;         // surface normal there (the reverse of the ray's direction when it started inside)
  float distance = 0;  // world units from the ray's origin
  float fraction = 0;  // distance / the distance asked for (the cast length when that was unbounded)

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
