// The numbers Box2D 2.4.1 takes from us. Debian builds it with its asserts on, so a value that is
// not finite, one large enough to overflow its float arithmetic (a body at 1e30, a disc of radius
// 1e30, a gravity scale of 1e38) or a negative damping aborts the process, release build or not.
// Every number on its way to Box2D passes one of these ranges: scene data when it loads (a
// DataError naming the file, object and field), setters and poses at run time (refused with a
// logged error, keeping what was there).
#pragma once

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/core/SceneContext.h"
#include "engine/core/Vec2.h"

namespace engine {

class Component;

// An inclusive range of one kind of value. Given to ComponentTypeBuilder::Field as its check, it
// refuses scene data outside it with a FieldError saying why.
struct PhysicsRange {
  float min;
  float max;
  const char* unit;  // for messages; "" for plain factors

  template <class T>
  void operator()(const T& value) const;
};

struct PhysicsLimits {
  // World units: far beyond any level, near enough that floats still resolve Box2D's 5 mm slop
  // (a step of 0.008 at 1e5) and that areas and inertias of shapes this big stay finite.
  static constexpr float kMaxCoordinate = 1e5f;

  // Positions, offsets, anchors, outline points, sizes and radii.
  static constexpr PhysicsRange kCoordinate{-kMaxCoordinate, kMaxCoordinate, "world units"};
  static constexpr PhysicsRange kAngle{-1e6f, 1e6f, "degrees"};  // rotations, hinge limits
  static constexpr PhysicsRange kGravityScale{-1e4f, 1e4f, ""};
  static constexpr PhysicsRange kDamping{0, 1e4f, "per second"};  // drag, angularDrag
  static constexpr PhysicsRange kMass{0, 1e6f, "kg"};
  static constexpr PhysicsRange kSurface{0, 1e3f, ""};  // friction, bounciness
  static constexpr PhysicsRange kSpeed{-1e5f, 1e5f, "world units/s"};
  static constexpr PhysicsRange kAngularSpeed{-1e7f, 1e7f, "degrees/s"};
  static constexpr PhysicsRange kForce{-1e9f, 1e9f, "N"};  // forces and impulses (N s)
  static constexpr PhysicsRange kGravity{-1e4f, 1e4f, "world units/s²"};
  // A shape's inertia about its own centre, against the part Box2D adds and takes off again for
  // its distance from the body's origin (float keeps about 7 digits): well above the rounding.
  static constexpr float kInertiaMargin = 1e-5f;

  // Why `value` may not go to Box2D ("must not be negative, got -1"), or "" when it may.
  static std::string Problem(float value, PhysicsRange range);
  static std::string Problem(Vec2 value, PhysicsRange range);                       // "y must …"
  static std::string Problem(const std::vector<Vec2>& points, PhysicsRange range);  // "point 2: …"
  // Why a shape would break Box2D's mass computation once a rigid body carries it ("" when it would
  // not): almost no area, or a shape so small for its distance from the body's origin that its own
  // inertia is lost in rounding (Box2D asserts it stays positive). Edges carry no mass.
  static std::string MassProblem(const b2Shape& shape);

  // For a value handed over at run time: true when it may go on; otherwise logs
  // "<type> on '<object>': <what> <problem>; <outcome>" as an error and returns false.
  static bool Admit(const Component& owner, const char* type, const char* what, float value,
                    PhysicsRange range, const char* outcome = "refused");
  static bool Admit(const Component& owner, const char* type, const char* what, Vec2 value,
                    PhysicsRange range, const char* outcome = "refused");
};

template <class T>
void PhysicsRange::operator()(const T& value) const {
  std::string why = PhysicsLimits::Problem(value, *this);
  if (!why.empty()) throw FieldError(why);
}

}  // namespace engine
