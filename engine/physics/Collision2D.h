// What OnCollisionEnter2D / OnCollisionExit2D receive, seen from the receiving object: `collider`
// is the other object's collider, `otherCollider` the receiver's own. The pointers are valid for
// the duration of the call.
#pragma once

#include <string>

#include "engine/core/Vec2.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // the receiver's own collider
  GameObject* gameObject = nullptr;       // the other collider's object
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null: static)
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body (null: static)
  // On enter only: a contact point in world space, the contact normal pointing from the other
  // collider towards the receiver, and the other's velocity relative to the receiver there (units/s).
  Vec2 point;
  Vec2 normal;
  Vec2 relativeVelocity;

  const std::string& tag() const;  // the other object's tag
};

}  // namespace engine
