// SkeletonGraphic: set-up from its fields, the per-frame advance on game time, and drawing into
// its rect.
#include "engine/anim/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/SkeletonMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SkeletonGraphic::Awake() {
  if (skeletonData) Initialize();
}

void SkeletonGraphic::Start() { InitializeIfSet(); }

void SkeletonGraphic::Update() { Advance(world().clock().deltaTime()); }

void SkeletonGraphic::BuildMesh(Mesh& out, Vec2 pivotPoint, Vec2 pixelsPerUnit, float alpha) const {
  if (!_skeleton) return;
  Color tint = color;
  tint.a *= std::clamp(alpha, 0.0f, 1.0f);
  if (tint.a <= 0) return;
  BoneMatrix place{pixelsPerUnit.x, 0, 0, pixelsPerUnit.y, pivotPoint};
  // Curve detail is chosen per output unit, and the output here is already pixels.
  SkeletonMesh::Build(*_skeleton, place, 1, tint, out);
}

void SkeletonGraphic::DrawUI(UIDrawContext& context) const {
  auto* rectTransform = gameObject()->GetComponent<RectTransform>();
  if (!rectTransform || !_skeleton) return;
  Rect r = context.rect();
  Vec2 pivot = rectTransform->pivot, flip = transform().localScale;
  // A mirrored rect keeps a positive extent, so its pivot sits at the other fraction.
  float px = flip.x < 0 ? 1 - pivot.x : pivot.x, py = flip.y < 0 ? 1 - pivot.y : pivot.y;
  float k = scale * context.scale();
  Vec2 perUnit{flip.x < 0 ? -k : k, flip.y < 0 ? -k : k};
  _mesh.Clear();
  BuildMesh(_mesh, {r.x + px * r.width, r.y + py * r.height}, perUnit, context.alpha());
  if (!_mesh.indices.empty()) context.Submit(_mesh, nullptr);
}

void SkeletonGraphic::Register(ComponentRegistry& registry) {
  registry.Add<SkeletonGraphic>("SkeletonGraphic")
      .Field("skeletonData", &SkeletonGraphic::skeletonData)
      .Field("initialSkin", &SkeletonGraphic::initialSkin)
      .Field("animationName", &SkeletonGraphic::animationName)
      .Field("loop", &SkeletonGraphic::loop)
      .Field("timeScale", &SkeletonGraphic::timeScale)
      .Field("scale", &SkeletonGraphic::scale)
      .Field("color", &SkeletonGraphic::color);
}

}  // namespace engine
