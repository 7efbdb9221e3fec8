// Vector shapes to triangles through any affine map of their space (an object's transform, a bone
// under a transform, a UI rect): the one place where filled and outlined shapes become mesh pieces.
#pragma once

#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Shape.h"
#include "engine/render/Stroker.h"
#include "engine/render/Tessellator.h"

namespace engine {

class ShapeMesh {
 public:
  // Appends `shape` coloured by its colour × `tint`, every point sent through `map`. `unitScale` is
  // how many output units one unit of the shape's space spans (outline widths scale with it);
  // `detailPixels` how many screen pixels it spans (how finely curves are cut). Clear shapes add nothing.
  template <class Map>
  static void Append(const Shape& shape, Color tint, float unitScale, float detailPixels, Map map,
                     Mesh& out) {
    Color c = shape.color * tint;
    if (c.a <= 0) return;
    std::vector<Vec2> outline = shape.Outline(detailPixels);
    if (shape.fill) {
      Tessellator::Fill(outline, c, out, map);
      return;
    }
    for (Vec2& p : outline) p = map(p);
    StrokeStyle style;
    float w = shape.outlineWidth * unitScale;
    style.width = [w](float) { return w; };
    style.color = [c](float) { return c; };
    style.closed = true;
    Stroker::Stroke(outline, style, out);
  }
};

}  // namespace engine
