// Vector sprites as triangles: filled outlines and stroked ones, in the object's transform.
#include "engine/render/ShapeRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Stroker.h"
#include "engine/render/Tessellator.h"

namespace engine {

void ShapeRenderer::BuildMesh(Mesh& out, float pixelsPerUnit) const {
  const Transform& t = transform();
  Vec2 scale = t.lossyScale();
  float uniform = std::sqrt(std::fabs(scale.x * scale.y));  // for outline widths and curve detail
  for (const Shape& shape : shapes) {
    Color c = shape.color * color;
    if (c.a <= 0) continue;
    std::vector<Vec2> outline = shape.Outline(pixelsPerUnit * uniform);
    if (shape.fill) {
      Tessellator::Fill(outline, c, out, [&](Vec2 p) { return t.TransformPoint(p); });
    } else {
      for (Vec2& p : outline) p = t.TransformPoint(p);
      StrokeStyle style;
      float w = shape.outlineWidth * uniform;
      style.width = [w](float) { return w; };
      style.color = [c](float) { return c; };
      style.closed = true;
      Stroker::Stroke(outline, style, out);
    }
  }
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
