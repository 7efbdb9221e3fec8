// Turns a polyline into triangles of a given width, with joins, caps and texture coordinates
// along its length.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Mesh.h"

namespace engine {

// Gentle turns are mitred, sharp ones rounded (or bevelled); ends are square-cut or round. Texture
// coordinates stretch over the whole line, tile per world length, or repeat once per segment, and
// the strip is cut at every repeat so that each piece maps into 0..1 of the texture.
enum class StrokeUv {
  None,        // untextured: vertices are shared between neighbouring pieces
  Stretch,     // u runs 0..1 over the whole length
  Tile,        // u grows by 1 every `tileLength` world units
  PerSegment,  // u grows by 1 from one point to the next
};

struct StrokeStyle {
  std::function<float(float t)> width;  // full width in world units at t = 0 (start) … 1 (end)
  std::function<Color(float t)> color;
  StrokeUv uv = StrokeUv::None;
  float tileLength = 1;    // world units per repeat (Tile)
  int capVertices = 0;     // extra vertices of each round end cap; 0: square-cut ends
  int cornerVertices = 0;  // extra vertices of each round join; 0: mitred, bevelled past 120°
  bool closed = false;     // join the last point back to the first (no caps)
};

class Stroker {
 public:
  // A join turning by more than this (radians) is rounded when cornerVertices > 0; gentler turns,
  // the usual case along a densely sampled rope, are mitred and cost no extra vertices.
  static constexpr float kRoundJoinAngle = 0.35f;  // about 20°

  // Appends the stroke to `out`. Consecutive points closer than 1e-6 count once; fewer than two
  // distinct points (three for a closed stroke) draw nothing.
  static void Stroke(const std::vector<Vec2>& points, const StrokeStyle& style, Mesh& out);
};

}  // namespace engine
