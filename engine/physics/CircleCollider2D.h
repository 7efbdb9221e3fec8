// A circle collider: `radius` in the object's local units (scaled by the larger of its scale's
// axes), centred on the offset. A radius that is not positive makes no shape.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return _radius; }
  void SetRadius(float radius);

  static void Register(ComponentRegistry& registry);

 protected:
  void MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) override;
  const char* typeName() const override { return "CircleCollider2D"; }

 private:
  float _radius = 0.5f;
};

}  // namespace engine
