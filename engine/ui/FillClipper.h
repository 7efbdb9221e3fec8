// Cuts a mesh down to the filled share of a filled image: exact clipping of every triangle to a
// straight edge (horizontal, vertical) or to an angular sector (radial), colours and texture
// coordinates interpolated along the cuts.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"
#include "engine/ui/UIImage.h"

namespace engine {

// The filled share of `area` at fill `amount` (clamped to 0..1):
//   Horizontal  x ≤ area.x + amount × width           (fills from the left)
//   Vertical    y ≤ area.y + amount × height          (fills from the bottom)
//   Radial360   the sector from straight up, clockwise, over amount × 360° about area's centre;
//               the angle, not the area, is linear in amount (as a countdown ring reads)
class FillClipper {
 public:
  // Appends to `out` the parts of `in`'s triangles inside the filled share.
  static void Clip(const Mesh& in, Rect area, FillMethod method, float amount, Mesh& out);
};

}  // namespace engine
