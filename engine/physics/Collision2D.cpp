/*
 * Returns the other object's tag by reference, falling back to one shared empty string.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"

namespace engine {

const std::string& Collision2D::tag() const {
  static const std::string none;
  return gameObject ? gameObject->tag : none;
}

}  // namespace engine
