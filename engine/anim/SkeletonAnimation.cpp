// SkeletonAnimation: set-up from its fields, the per-frame advance on game time, and drawing
// through the object's transform.
#include "engine/anim/SkeletonAnimation.h"

#include <stdexcept>

#include "engine/anim/SkeletonMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void SkeletonAnimation::Awake() {
  if (skeletonData) Initialize();
}

void SkeletonAnimation::Start() { InitializeIfSet(); }

void SkeletonAnimation::Update() { Advance(world().clock().deltaTime()); }

void SkeletonAnimation::BuildMesh(Mesh& out, float pixelsPerUnit) const {
  if (!_skeleton) return;
  // The transform is affine: its image of the origin and the unit axes is the whole map.
  const Transform& t = transform();
  Vec2 o = t.TransformPoint({0, 0}), x = t.TransformPoint({1, 0}) - o, y = t.TransformPoint({0, 1}) - o;
  SkeletonMesh::Build(*_skeleton, BoneMatrix{x.x, y.x, x.y, y.y, o}, pixelsPerUnit, color, out);
}

void SkeletonAnimation::Draw(RenderContext& context) const {
  _mesh.Clear();
  BuildMesh(_mesh, context.pixelsPerUnit());
  if (!_mesh.indices.empty()) context.Submit(_mesh, nullptr);
}

void SkeletonAnimation::Register(ComponentRegistry& registry) {
  registry.Add<SkeletonAnimation>("SkeletonAnimation")
      .Field("skeletonData", &SkeletonAnimation::skeletonData)
      .Field("initialSkin", &SkeletonAnimation::initialSkin)
      .Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("sortingOrder", &SkeletonAnimation::sortingOrder)
      .Field("color", &SkeletonAnimation::color);
}

}  // namespace engine
