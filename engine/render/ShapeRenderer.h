// A vector sprite: shapes defined in data, drawn in the object's transform (position, rotation,
// scale) in list order, all tinted by `color`.
#pragma once

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"

namespace engine {

//   { "type": "ShapeRenderer", "sortingOrder": 2, "shapes": [ { "type": "circle", "radius": 0.4 } ] }
class ShapeRenderer : public Renderer {
 public:
  std::vector<Shape> shapes;
  Color color = Color::White();  // multiplies every shape's colour

  // The sprite's triangles in world units (what Draw submits).
  void BuildMesh(Mesh& out, float pixelsPerUnit) const;
  void Draw(RenderContext& context) const override;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
