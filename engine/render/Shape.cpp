// Shape outlines in local space, and shapes read from data.
#include "engine/render/Shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/render/Tessellator.h"

namespace engine {

// Builds point loops for polygons, circles and rounded rectangles, and reads shapes from JSON.
// Outline takes its points from the stored list or from Tessellator, then rotates each one before
// adding the offset, so a shape turns about its own origin. The reader settles the type first,
// walks the keys in whatever order they come, and checks a polygon's point count last. Bad values
// leave as a FieldError that names the field.
std::vector<Vec2> Shape::Outline(float pixelsPerUnit) const {
  std::vector<Vec2> local;
  switch (type) {
    case ShapeType::Polygon: local = points; break;
    case ShapeType::Circle:
      // Radius 0.5 at 100 pixels per unit covers 50 pixels, which gives 105 segments.
      local = Tessellator::Circle({}, radius, Tessellator::CircleSegments(radius * pixelsPerUnit));
      break;
    case ShapeType::RoundedRect: {
      // One corner is a quarter of a circle: a 10 pixel radius gives 21 segments, so 5 per corner.
      int corner = std::max(2, Tessellator::CircleSegments(cornerRadius * pixelsPerUnit) / 4);
      local = Tessellator::RoundedRect({}, size, cornerRadius, corner);
      break;
    }
  }
  for (Vec2& p : local) p = offset + (rotation != 0 ? p.Rotated(rotation) : p);
  return local;
}

namespace {

float Number(const nlohmann::json& v, bool positive) {
  if (!v.is_number()) throw FieldError("expected a number, got " + JsonKind(v));
  float x = v.get<float>();
  if (!std::isfinite(x) || (positive && !(x > 0))) throw FieldError("expected a number above 0");
  return x;
}

}  // namespace

Shape FieldTraits<Shape>::Value(const nlohmann::json& j) {
  if (!j.is_object()) throw FieldError("expected a shape object, got " + JsonKind(j));
  // The contains test must come first, because operator[] on a const json object must not be given
  // a missing key.
  if (!j.contains("type") || !j["type"].is_string()) throw FieldError("a shape needs a \"type\"");
  static const std::map<std::string, ShapeType> kTypes = {{"polygon", ShapeType::Polygon},
                                                          {"circle", ShapeType::Circle},
                                                          {"roundedRect", ShapeType::RoundedRect}};
  std::string type = j["type"].get<std::string>();
  auto found = kTypes.find(type);
  if (found == kTypes.end())
    throw FieldError("unknown shape type '" + type + "' (polygon, circle, roundedRect)");
  Shape s;
  s.type = found->second;
  for (auto& [key, v] : j.items()) {
    try {
      if (key == "type") {
        continue;
      } else if (key == "points") {
        if (!v.is_array()) throw FieldError("expected a list of [x, y]");
        for (auto& p : v) s.points.push_back(FieldTraits<Vec2>::Value(p));
      } else if (key == "radius") {
        s.radius = Number(v, true);
      } else if (key == "size") {
        s.size = FieldTraits<Vec2>::Value(v);
      } else if (key == "cornerRadius") {
        // A negative radius is accepted and becomes 0, which gives square corners.
        s.cornerRadius = std::max(0.0f, Number(v, false));
      } else if (key == "fill") {
        if (!v.is_boolean()) throw FieldError("expected true or false");
        s.fill = v.get<bool>();
      } else if (key == "outlineWidth") {
        s.outlineWidth = Number(v, true);
      } else if (key == "color") {
        s.color = FieldTraits<Color>::Value(v);
      } else if (key == "offset") {
        s.offset = FieldTraits<Vec2>::Value(v);
      } else if (key == "rotation") {
        s.rotation = Number(v, false);
      } else {
        throw FieldError("unknown shape field");
      }
    } catch (const FieldError& e) {
      throw FieldError("shape field '" + key + "': " + e.what());
    }
  }
  // Tested after the loop, once any points have been read; other types may have none.
  if (s.type == ShapeType::Polygon && s.points.size() < 3)
    throw FieldError("a polygon needs at least 3 points");
  return s;
}

}  // namespace engine
