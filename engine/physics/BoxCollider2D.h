// A box collider: `size` (width, height) in the object's local units, centred on the offset.
// A box thinner than Box2D's welding distance makes no shape.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return _size; }
  void SetSize(Vec2 size);

  static void Register(ComponentRegistry& registry);

 protected:
  void MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) override;
  const char* typeName() const override { return "BoxCollider2D"; }

 private:
  Vec2 _size{1, 1};
};

}  // namespace engine
