// How a moving body is drawn between physics steps: Interpolate (between the pose before the last
// step and the pose after it, by how far the frame lies past that step, so a display faster or
// slower than the 50 Hz steps shows smooth motion) or None (at its last step's pose). Scene data
// writes it as "None" or "Interpolate".
#pragma once

#include "engine/core/FieldTraits.h"

namespace engine {

enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1 };

template <>
struct FieldTraits<RigidbodyInterpolation2D> {
  static FieldMaker<RigidbodyInterpolation2D> Parse(const nlohmann::json& j, LoadContext&) {
    if (j == "None") return Constant(RigidbodyInterpolation2D::None);
    if (j == "Interpolate") return Constant(RigidbodyInterpolation2D::Interpolate);
    throw FieldError("expected \"None\" or \"Interpolate\", got " +
                     (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j)));
  }
};

}  // namespace engine
