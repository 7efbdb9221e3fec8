// Whether a dynamic body is swept against other moving bodies (Continuous) or only tested at the
// end of each step (Discrete). Scene data writes it as "Discrete" or "Continuous".
#pragma once

#include "engine/core/FieldTraits.h"

namespace engine {

enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

template <>
struct FieldTraits<CollisionDetectionMode2D> {
  static FieldMaker<CollisionDetectionMode2D> Parse(const nlohmann::json& j, LoadContext&) {
    if (j == "Discrete") return Constant(CollisionDetectionMode2D::Discrete);
    if (j == "Continuous") return Constant(CollisionDetectionMode2D::Continuous);
    throw FieldError("expected \"Discrete\" or \"Continuous\", got " +
                     (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j)));
  }
};

}  // namespace engine
