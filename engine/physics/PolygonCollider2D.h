// A polygon collider: one closed outline in the object's local space (either winding). Box2D
// takes convex pieces of up to 8 corners, so the outline is split into such pieces; an outline
// that crosses itself or has no area makes no shape and says why in the log.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return _points; }
  void SetPoints(std::vector<Vec2> points);

  static void Register(ComponentRegistry& registry);

 protected:
  void MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) override;
  const char* typeName() const override { return "PolygonCollider2D"; }

 private:
  std::vector<Vec2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
