// An edge collider: an open polyline of two-sided segments in the object's local space, which may
// be rewritten every frame (the rope's outline is).
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// Box2D's chains are one-sided, so each segment is a fixture of its own. Points closer than 5 mm
// to the previous kept point are skipped; fewer than 2 usable points make no fixture. SetPoints
// updates existing segments in place, so bodies touching the outline see no new contact and no
// message; only added or removed segments are made or destroyed.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return _points; }
  void SetPoints(std::vector<Vec2> points);
  int edgeCount() const { return static_cast<int>(fixtures().size()); }

  static void Register(ComponentRegistry& registry);

 protected:
  void MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) override;
  const char* typeName() const override { return "EdgeCollider2D"; }

 private:
  // The segments of the current points in `frame`, degenerate ones left out.
  std::vector<std::pair<b2Vec2, b2Vec2>> Segments(const ShapeFrame& frame) const;

  std::vector<Vec2> _points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
