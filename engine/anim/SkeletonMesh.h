// The look of a posed skeleton as triangles: its slots back to front, each showing its attachment's
// shapes through its bone's world matrix and a placement of the skeleton's space, tinted by the
// slot's colour. Shared by the world skeleton and the UI skeleton.
#pragma once

#include "engine/anim/Skeleton.h"
#include "engine/render/Mesh.h"

namespace engine {

class SkeletonMesh {
 public:
  // Appends the skeleton's current look to `out`. `place` maps skeleton space to the output space
  // (world units or screen pixels); `pixelsPerUnit` is screen pixels per output unit, for curve
  // detail. Every shape's colour is multiplied by its slot's colour and `tint`.
  static void Build(const Skeleton& skeleton, const BoneMatrix& place, float pixelsPerUnit, Color tint,
                    Mesh& out);
};

}  // namespace engine
