// Vector sprites as triangles: filled outlines and stroked ones, in the object's transform.
#include "engine/render/ShapeRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

void ShapeRenderer::BuildMesh(Mesh& out, float pixelsPerUnit) const {
  const Transform& t = transform();
  Vec2 scale = t.lossyScale();
  float uniform = std::sqrt(std::fabs(scale.x * scale.y));  // for outline widths and curve detail
  for (const Shape& shape : shapes)
    ShapeMesh::Append(
        shape, color, uniform, pixelsPerUnit * uniform, [&](Vec2 p) { return t.TransformPoint(p); }, out);
}

void ShapeRenderer::Draw(RenderContext& context) const {
  Mesh mesh;
  BuildMesh(mesh, context.pixelsPerUnit());
  context.Submit(mesh, nullptr);
}

void ShapeRenderer::Register(ComponentRegistry& registry) {
  registry.Add<ShapeRenderer>("ShapeRenderer")
      .Field("shapes", &ShapeRenderer::shapes)
      .Field("color", &ShapeRenderer::color)
      .Field("sortingOrder", &ShapeRenderer::sortingOrder);
}

}  // namespace engine
