/*
 * Builds a circle collider's single Box2D shape from its radius and offset. MakeShapes maps both
 * into the body's frame and adds a circle only if the results are usable; otherwise it warns and
 * leaves `out` as it was. SetRadius rebuilds the fixtures after an admitted change.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  // An unchanged radius returns early, which spares the running contacts a restart.
  if (_radius == radius ||
      !PhysicsLimits::Admit(*this, typeName(), "radius", radius, PhysicsLimits::kCoordinate))
    return;
  _radius = radius;
  Rebuild();
}

void CircleCollider2D::MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) {
  float r = frame.MapLength(_radius);
  Vec2 centre = frame.Map(offset());
  // Written as !(r > 0) so that NaN is caught too, since every comparison with NaN is false.
  if (!(r > 0) || !std::isfinite(r) || !IsFinite(centre)) {
    Warn("CircleCollider2D on '" + gameObject()->name + "': radius " + std::to_string(_radius) +
         " makes no circle; it has no shape");
    return;
  }
  // Scaled, or carried by a far parent's body, a circle from sane data may still be out of range.
  std::string why = PhysicsLimits::Problem(centre, PhysicsLimits::kCoordinate);
  // An empty string means no problem. The radius is examined only when the centre passes, so the
  // warning names one cause.
  if (!why.empty())
    why = "centre " + why;
  else if (why = PhysicsLimits::Problem(r, PhysicsLimits::kCoordinate); !why.empty())
    why = "radius " + why;
  if (!why.empty()) {
    Warn("CircleCollider2D on '" + gameObject()->name + "': in its body's frame, its " + why +
         "; it has no shape");
    return;
  }
  auto circle = std::make_unique<b2CircleShape>();
  circle->m_p = ToB2(centre);
  circle->m_radius = r;
  out.push_back(std::move(circle));
}

void CircleCollider2D::Register(ComponentRegistry& registry) {
  auto type = registry.Add<CircleCollider2D>("CircleCollider2D");
  AddColliderFields(type);
  type.Field("radius", &CircleCollider2D::_radius, PhysicsLimits::kCoordinate);
}

}  // namespace engine
