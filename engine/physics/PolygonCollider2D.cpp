/*
 * Turns the outline into Box2D polygon shapes. SetPoints replaces the points and calls Rebuild,
 * while MakeShapes maps them through the given frame, splits the result into pieces and appends
 * one shape for each piece. When the split fails, nothing is appended and the warning carries the
 * reason.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  _points = std::move(points);
  Rebuild();
}

void PolygonCollider2D::MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) {
  std::vector<Vec2> outline;
  outline.reserve(_points.size());
  // The offset is added before the mapping, so the frame acts on it just as on the points.
  for (Vec2 p : _points) outline.push_back(frame.Map(p + offset()));
  std::vector<std::vector<Vec2>> pieces;
  std::string why;
  if (!ConvexDecomposition::Split(outline, pieces, &why)) {
    Warn("PolygonCollider2D on '" + gameObject()->name + "': " + why + "; it has no shape");
    return;
  }
  for (auto& piece : pieces) {
    std::vector<Vec2> hull = ConvexDecomposition::SafeHull(piece);
    std::vector<b2Vec2> v;
    for (Vec2 p : hull) v.push_back(ToB2(p));
    auto polygon = std::make_unique<b2PolygonShape>();
    polygon->Set(v.data(), static_cast<int32>(v.size()));
    out.push_back(std::move(polygon));
  }
}

void PolygonCollider2D::Register(ComponentRegistry& registry) {
  auto type = registry.Add<PolygonCollider2D>("PolygonCollider2D");
  AddColliderFields(type);
  type.Field("points", &PolygonCollider2D::_points, PhysicsLimits::kCoordinate);
}

}  // namespace engine
