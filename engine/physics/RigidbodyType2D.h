// How a rigid body moves: Dynamic (forces, gravity, collisions), Kinematic (moved by its velocity
// only) or Static (never moves). Scene data writes it as "Dynamic", "Kinematic" or "Static".
#pragma once

#include "engine/core/FieldTraits.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
struct FieldTraits<RigidbodyType2D> {
  static FieldMaker<RigidbodyType2D> Parse(const nlohmann::json& j, LoadContext&) {
    if (j == "Dynamic") return Constant(RigidbodyType2D::Dynamic);
    if (j == "Kinematic") return Constant(RigidbodyType2D::Kinematic);
    if (j == "Static") return Constant(RigidbodyType2D::Static);
    throw FieldError("expected \"Dynamic\", \"Kinematic\" or \"Static\", got " +
                     (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j)));
  }
};

}  // namespace engine
