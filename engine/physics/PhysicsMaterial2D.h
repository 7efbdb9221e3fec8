// Surface values of a collider: friction (0 = ice) and bounciness (0 = no bounce, 1 = elastic).
// A plain value; scene data writes it as {"friction": 0.4, "bounciness": 0}. Touching surfaces mix
// as sqrt(frictionA * frictionB) and max(bouncinessA, bouncinessB).
#pragma once

#include <optional>

#include "engine/core/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
  bool operator==(const PhysicsMaterial2D&) const = default;
};

template <>
struct FieldTraits<PhysicsMaterial2D> {
  static FieldMaker<PhysicsMaterial2D> Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"friction\": …, \"bounciness\": …}, got " + JsonKind(j));
    PhysicsMaterial2D m;
    for (auto& [key, value] : j.items()) {
      float* target = key == "friction" ? &m.friction : key == "bounciness" ? &m.bounciness : nullptr;
      if (!target) throw FieldError("unknown material field '" + key + "' (friction, bounciness)");
      try {
        *target = FieldTraits<float>::Parse(value, ctx)(BuildContext{});
      } catch (const FieldError& e) {
        throw FieldError(key + ": " + e.what());
      }
      if (std::string why = PhysicsLimits::Problem(*target, PhysicsLimits::kSurface); !why.empty())
        throw FieldError(key + " " + why);
    }
    return Constant(m);
  }
};

// null: no material of its own (a collider then uses its rigid body's, else the default).
template <>
struct FieldTraits<std::optional<PhysicsMaterial2D>> {
  static FieldMaker<std::optional<PhysicsMaterial2D>> Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return Constant(std::optional<PhysicsMaterial2D>());
    PhysicsMaterial2D m = FieldTraits<PhysicsMaterial2D>::Parse(j, ctx)(BuildContext{});
    return Constant(std::optional<PhysicsMaterial2D>(m));
  }
};

}  // namespace engine
