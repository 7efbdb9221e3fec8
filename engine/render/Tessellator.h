// Filled shapes as triangles: any simple polygon (convex or not, either winding) by ear clipping,
// and the outlines of circles and rounded rectangles as point loops for filling or stroking.
#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Mesh.h"

namespace engine {

class Tessellator {
 public:
  // Index triples into `polygon`. A self-intersecting outline falls back to a fan over what the ear
  // clipping could not cut, so something is always drawn.
  static std::vector<int> Triangulate(const std::vector<Vec2>& polygon);
  // Appends the filled polygon to `out`, every vertex transformed by `map` and coloured `color`.
  template <class Map>
  static void Fill(const std::vector<Vec2>& polygon, Color color, Mesh& out, Map map) {
    if (polygon.size() < 3) return;
    int base = static_cast<int>(out.vertices.size());
    for (Vec2 p : polygon) out.Add(map(p), color);
    for (int i : Triangulate(polygon)) out.indices.push_back(base + i);
  }

  // `segments` points counter-clockwise from angle 0.
  static std::vector<Vec2> Circle(Vec2 centre, float radius, int segments);
  // A rectangle of `size` centred on `centre` whose corners are quarter circles of `cornerRadius`
  // (clamped to half the shorter side), each drawn with `cornerSegments` pieces.
  static std::vector<Vec2> RoundedRect(Vec2 centre, Vec2 size, float cornerRadius, int cornerSegments);
  // Pieces for a full circle whose radius covers `radiusPixels` on screen: about 3 px per piece.
  static int CircleSegments(float radiusPixels);

  static float SignedArea(const std::vector<Vec2>& polygon);  // > 0 counter-clockwise
};

}  // namespace engine
