/*
 * Builds a box collider's single Box2D polygon from its size and offset. MakeShapes maps the four
 * corners into the body's frame, checks them and passes on their hull; adding nothing to `out` is
 * how it reports that there is no shape. SetSize rebuilds the fixtures after an admitted change.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  // A refused size leaves both the old value and the running shape in place.
  if (_size == size || !PhysicsLimits::Admit(*this, typeName(), "size", size, PhysicsLimits::kCoordinate))
    return;
  _size = size;
  Rebuild();
}

void BoxCollider2D::MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) {
  // Corners run anticlockwise from the lower left: size (2, 1) at no offset starts at (-1, -0.5)
  // before mapping.
  Vec2 h = _size * 0.5f, o = offset();
  std::vector<Vec2> corners{frame.Map(o + Vec2{-h.x, -h.y}), frame.Map(o + Vec2{h.x, -h.y}),
                            frame.Map(o + Vec2{h.x, h.y}), frame.Map(o + Vec2{-h.x, h.y})};
  if (std::string why = PhysicsLimits::Problem(corners, PhysicsLimits::kCoordinate); !why.empty()) {
    Warn("BoxCollider2D on '" + gameObject()->name + "': in its body's frame, " + why + "; it has no shape");
    return;
  }
  // The hull is taken after mapping, because a negative scale reverses the winding and a small one
  // can flatten the box.
  std::vector<Vec2> hull = ConvexDecomposition::SafeHull(corners);
  if (hull.empty()) {
    Warn("BoxCollider2D on '" + gameObject()->name + "': size (" + std::to_string(_size.x) + ", " +
         std::to_string(_size.y) + ") is too thin for a box; it has no shape");
    return;
  }
  std::vector<b2Vec2> v;
  for (Vec2 p : hull) v.push_back(ToB2(p));
  auto box = std::make_unique<b2PolygonShape>();
  box->Set(v.data(), static_cast<int32>(v.size()));
  out.push_back(std::move(box));
}

void BoxCollider2D::Register(ComponentRegistry& registry) {
  auto type = registry.Add<BoxCollider2D>("BoxCollider2D");
  AddColliderFields(type);
  type.Field("size", &BoxCollider2D::_size, PhysicsLimits::kCoordinate);
}

}  // namespace engine
