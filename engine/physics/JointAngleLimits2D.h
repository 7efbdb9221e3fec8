// The angle range of a hinge, in degrees, measured as the joint angle of HingeJoint2D (own body's
// rotation minus the connected body's, minus the angle between them when the joint was made).
// Scene data writes it as {"min": -45, "max": 45}.
#pragma once

#include "engine/core/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

struct JointAngleLimits2D {
  float min = 0;  // degrees
  float max = 0;  // degrees
  bool operator==(const JointAngleLimits2D&) const = default;
};

template <>
struct FieldTraits<JointAngleLimits2D> {
  static FieldMaker<JointAngleLimits2D> Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"min\": …, \"max\": …}, got " + JsonKind(j));
    JointAngleLimits2D l;
    for (auto& [key, value] : j.items()) {
      float* target = key == "min" ? &l.min : key == "max" ? &l.max : nullptr;
      if (!target) throw FieldError("unknown limits field '" + key + "' (min, max)");
      try {
        *target = FieldTraits<float>::Parse(value, ctx)(BuildContext{});
      } catch (const FieldError& e) {
        throw FieldError(key + ": " + e.what());
      }
      if (std::string why = PhysicsLimits::Problem(*target, PhysicsLimits::kAngle); !why.empty())
        throw FieldError(key + " " + why);
    }
    if (l.min > l.max) throw FieldError("limits min is greater than max");
    return Constant(l);
  }
};

}  // namespace engine
