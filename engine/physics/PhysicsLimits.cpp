/*
 * Checks numbers and shapes against what Box2D can take and puts the reason for a refusal into
 * words, with an empty string meaning accepted. The vector and point list checks build on the one
 * for a single float and stop at the first failure. Admit adds the owner's name and logs the
 * reason through Report.
 */
#include "engine/physics/PhysicsLimits.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/util/NumberText.h"

namespace engine {
namespace {

// Bounds are whole numbers: written out in full ("100000", not "1e+05").
std::string BoundText(float v) { return std::to_string(static_cast<long long>(v)); }

std::string RangeText(PhysicsRange r) {
  return BoundText(r.min) + ".." + BoundText(r.max) + (*r.unit ? std::string(" ") + r.unit : "");
}

// A template so that one body serves both Admit overloads; the type of value picks the matching
// Problem.
template <class T>
bool Report(const Component& owner, const char* type, const char* what, const T& value, PhysicsRange range,
            const char* outcome) {
  std::string why = PhysicsLimits::Problem(value, range);
  if (why.empty()) return true;
  const std::string name = owner.gameObject() ? owner.gameObject()->name : "?";
  Log::Error(std::string(type) + " on '" + name + "': " + what + " " + why + "; " + outcome);
  return false;
}

}  // namespace

std::string PhysicsLimits::Problem(float v, PhysicsRange r) {
  // Tested first because a NaN fails every comparison and would end up with the range message.
  if (!std::isfinite(v)) return "must be a finite number, got " + ShortestText(v);
  if (v >= r.min && v <= r.max) return "";
  // For kDamping, -1 gets this shorter message, while 20000 is told to lie within 0..10000 per
  // second.
  if (v < 0 && r.min == 0) return "must not be negative, got " + ShortestText(v);
  return "must lie within " + RangeText(r) + ", got " + ShortestText(v);
}

std::string PhysicsLimits::Problem(Vec2 v, PhysicsRange r) {
  if (std::string why = Problem(v.x, r); !why.empty()) return "x " + why;
  if (std::string why = Problem(v.y, r); !why.empty()) return "y " + why;
  return "";
}

std::string PhysicsLimits::Problem(const std::vector<Vec2>& points, PhysicsRange r) {
  for (size_t i = 0; i < points.size(); ++i)
    if (std::string why = Problem(points[i], r); !why.empty())
      return "point " + std::to_string(i) + ": " + why;
  return "";
}

std::string PhysicsLimits::MassProblem(const b2Shape& shape) {
  if (shape.GetType() == b2Shape::e_edge || shape.GetType() == b2Shape::e_chain) return "";
  b2MassData unit;  // at density 1: mass is the area
  shape.ComputeMass(&unit, 1.0f);
  // Written as a negated comparison so that a NaN mass is refused too.
  if (!(unit.mass >= ConvexDecomposition::kMinArea))
    return "has almost no area (" + ShortestText(unit.mass) + " square units)";
  // Box2D works out the inertia about the body's origin, then takes the part for the distance
  // off again: the remainder must stay clearly positive.
  const float offCentre = unit.mass * b2Dot(unit.center, unit.center);
  // A unit square 10 units from the origin has 100 off-centre and about 0.167 of its own, above
  // the margin of 0.001. At 200 units the margin is 0.4 and it is refused.
  const float ownInertia = unit.I - offCentre;
  if (!std::isfinite(unit.I) || !(ownInertia > kInertiaMargin * offCentre) || !(ownInertia > 0))
    return "is too small for its distance (" + ShortestText(unit.center.Length()) +
           " world units) from its body's origin";
  return "";
}

bool PhysicsLimits::Admit(const Component& owner, const char* type, const char* what, float value,
                          PhysicsRange range, const char* outcome) {
  return Report(owner, type, what, value, range, outcome);
}

bool PhysicsLimits::Admit(const Component& owner, const char* type, const char* what, Vec2 value,
                          PhysicsRange range, const char* outcome) {
  return Report(owner, type, what, value, range, outcome);
}

}  // namespace engine
