// Slots in draw order, each attachment through place × bone matrix.
#include "engine/anim/SkeletonMesh.h"

#include <cmath>

#include "engine/render/ShapeMesh.h"

namespace engine {

void SkeletonMesh::Build(const Skeleton& skeleton, const BoneMatrix& place, float pixelsPerUnit, Color tint,
                         Mesh& out) {
  for (int i : skeleton.DrawOrder()) {
    const std::vector<Shape>* shapes = skeleton.Attachment(i);
    if (!shapes) continue;
    const Slot& slot = skeleton.slots()[i];
    Color slotTint = slot.color * tint;
    if (slotTint.a <= 0) continue;
    BoneMatrix m = place * skeleton.bones()[slot.data->bone].world;
    float unit = std::sqrt(std::fabs(m.Determinant()));  // outline widths and curve detail
    if (!(unit > 0)) continue;                           // a bone scaled to nothing shows nothing
    for (const Shape& shape : *shapes)
      ShapeMesh::Append(
          shape, slotTint, unit, unit * pixelsPerUnit, [&](Vec2 p) { return m.Apply(p); }, out);
  }
}

}  // namespace engine
