// The line renderer's points and widths, and its strip for each material.
#include "engine/render/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

// Stores a line's points and turns them into one strip mesh per material. Draw calls BuildMesh for
// each material and submits the result; BuildMesh gathers width, colour, texture and corner
// settings into a StrokeStyle and passes it to Stroker::Stroke with the world-space points. No
// mesh is kept between draws, so each one reads the fields as they are then.
void LineRenderer::SetPositionCount(int count) {
  // A negative count clears the line; cast directly to size_t it would become a huge size.
  positions.resize(count < 0 ? 0 : static_cast<size_t>(count));
}

// Setting a point never lengthens the line, so the index must already exist through
// SetPositionCount or SetPositions.
void LineRenderer::SetPosition(int index, Vec2 position) {
  if (index < 0 || index >= positionCount())
    throw std::out_of_range("line position " + std::to_string(index) + " is outside 0.." +
                            std::to_string(positionCount() - 1));
  positions[index] = position;
}

Vec2 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount())
    throw std::out_of_range("line position " + std::to_string(index) + " is outside 0.." +
                            std::to_string(positionCount() - 1));
  return positions[index];
}

float LineRenderer::WidthAt(float t) const {
  // The multiplier applies to the curve only. Without a curve, widths 0.2 to 0.1 give 0.2 - 0.1 ×
  // 0.25 = 0.175 at t = 0.25.
  if (!widthCurve.empty()) return widthCurve.Evaluate(t) * widthMultiplier;
  return startWidth + (endWidth - startWidth) * t;
}

std::vector<Vec2> LineRenderer::WorldPositions() const {
  // A renderer without a game object has no transform to apply, so its points are returned
  // unchanged even when they are meant as local.
  if (useWorldSpace || !gameObject()) return positions;
  std::vector<Vec2> world(positions.size());
  const Transform& t = transform();
  for (size_t i = 0; i < positions.size(); ++i) world[i] = t.TransformPoint(positions[i]);
  return world;
}

void LineRenderer::BuildMesh(const Material& material, Mesh& out) const {
  StrokeStyle style;
  // The callbacks capture this renderer by pointer, so the style must not outlive it.
  style.width = [this](float t) { return WidthAt(t); };
  if (material.textured()) {
    // The material's colours are already in the texture that Sample paints, so the vertices carry
    // the gradient alone; multiplying by material.color as well would tint the line twice.
    style.color = [this](float t) { return ColorAt(t); };
    switch (textureMode) {
      case LineTextureMode::Stretch: style.uv = StrokeUv::Stretch; break;
      case LineTextureMode::Tile: style.uv = StrokeUv::Tile; break;
      case LineTextureMode::RepeatPerSegment: style.uv = StrokeUv::PerSegment; break;
    }
    style.tileLength = material.tileLength;
  } else {
    // With no texture to hold it, the solid colour goes into the vertices: gradient (1, 0.5, 0)
    // times tint (0.5, 1, 1) gives (0.5, 0.5, 0).
    Color tint = material.color;
    style.color = [this, tint](float t) { return ColorAt(t) * tint; };
  }
  style.capVertices = numCapVertices;
  style.cornerVertices = numCornerVertices;
  Stroker::Stroke(WorldPositions(), style, out);
}

void LineRenderer::Draw(RenderContext& context) const {
  // One point has no direction or length, so there is no strip to build.
  if (positions.size() < 2) return;
  static const Material kPlain;  // no materials at all: plain vertex colours
  Mesh mesh;
  if (materials.empty()) {
    BuildMesh(kPlain, mesh);
    context.Submit(mesh, nullptr);
    return;
  }
  for (const Material& m : materials) {
    // The same Mesh serves each material in turn and is emptied first, so a submission does not
    // carry the previous strip's triangles.
    mesh.Clear();
    BuildMesh(m, mesh);
    // A solid material is submitted as null because its colour is already in the vertices.
    context.Submit(mesh, m.textured() ? &m : nullptr);
  }
}

FieldMaker<LineTextureMode> FieldTraits<LineTextureMode>::Parse(const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    // Names must match exactly, including case; "tile" is an error.
    std::string s = j.get<std::string>();
    if (s == "Stretch") return Constant(LineTextureMode::Stretch);
    if (s == "Tile") return Constant(LineTextureMode::Tile);
    if (s == "RepeatPerSegment") return Constant(LineTextureMode::RepeatPerSegment);
    throw FieldError("unknown texture mode '" + s + "' (Stretch, Tile, RepeatPerSegment)");
  }
  throw FieldError("expected a texture mode name (Stretch, Tile, RepeatPerSegment), got " + JsonKind(j));
}

void LineRenderer::Register(ComponentRegistry& registry) {
  registry.Add<LineRenderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthCurve", &LineRenderer::widthCurve)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("colorGradient", &LineRenderer::colorGradient)
      .Field("materials", &LineRenderer::materials)
      .Field("textureMode", &LineRenderer::textureMode)
      .Field("numCapVertices", &LineRenderer::numCapVertices)
      .Field("numCornerVertices", &LineRenderer::numCornerVertices)
      .Field("sortingOrder", &LineRenderer::sortingOrder);
}

}  // namespace engine
