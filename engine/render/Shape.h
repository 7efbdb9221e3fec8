// One piece of a vector sprite, in the object's local space: a polygon, a circle or a rounded
// rectangle, filled or outlined, with a colour and a local offset and rotation.
#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Color.h"

namespace engine {

// In data:
//   { "type": "circle", "radius": 0.5, "color": "#e04040" }
//   { "type": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "fill": false, "outlineWidth": 0.05 }
//   { "type": "roundedRect", "size": [2, 1], "cornerRadius": 0.2, "offset": [0, -1], "rotation": 15 }
enum class ShapeType { Polygon, Circle, RoundedRect };

struct Shape {
  ShapeType type = ShapeType::Circle;
  std::vector<Vec2> points;    // polygon outline, in order
  float radius = 0.5f;         // circle
  Vec2 size{1, 1};             // rounded rectangle
  float cornerRadius = 0.1f;   // rounded rectangle
  bool fill = true;            // false: outline only
  float outlineWidth = 0.05f;  // world units at unit scale, centred on the outline
  Color color = Color::White();
  Vec2 offset;         // local position of the shape's centre (polygons: added to every point)
  float rotation = 0;  // degrees, about `offset`

  bool operator==(const Shape&) const = default;

  // The outline in the object's local space; `pixelsPerUnit` picks how finely curves are cut.
  std::vector<Vec2> Outline(float pixelsPerUnit) const;
};

template <>
struct FieldTraits<Shape> {
  static Shape Value(const nlohmann::json& j);  // throws FieldError
  static FieldMaker<Shape> Parse(const nlohmann::json& j, LoadContext&) { return Constant(Value(j)); }
};

}  // namespace engine
