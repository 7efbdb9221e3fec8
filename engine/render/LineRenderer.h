// A polyline drawn as a strip of a given width, colour gradient and materials: the drawn rope,
// warning lines, the tutorial's stroke.
#pragma once

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Stroker.h"

namespace engine {

enum class LineTextureMode {
  Stretch,           // the texture once over the whole length
  Tile,              // repeats every material.tileLength world units
  RepeatPerSegment,  // repeats once between every two points
};

// Width comes from startWidth → endWidth, or from widthCurve × widthMultiplier when the curve has
// keys; colour from colorGradient; both over the line's length (0 at the first point, 1 at the
// last). Each of `materials` draws the strip once, in order, the gradient tinting the material.
//   { "type": "LineRenderer", "startWidth": 0.12, "endWidth": 0.12, "colorGradient": ["#ffffff"],
//     "materials": ["materials/rope_braid.json"], "textureMode": "Tile", "numCapVertices": 4 }
class LineRenderer : public Renderer {
 public:
  std::vector<Vec2> positions;  // world units (useWorldSpace) or the object's local space
  bool useWorldSpace = true;
  float startWidth = 0.1f, endWidth = 0.1f;  // world units
  Curve widthCurve;                          // overrides start/end widths when it has keys
  float widthMultiplier = 1;
  Gradient colorGradient;  // white when empty
  std::vector<Material> materials{Material::Default()};
  LineTextureMode textureMode = LineTextureMode::Stretch;
  int numCapVertices = 0;     // extra vertices of each round end; 0: square-cut ends
  int numCornerVertices = 0;  // extra vertices of each round join on sharp turns; 0: mitre / bevel

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin; existing points are kept.
  void SetPositionCount(int count);
  // Throw std::out_of_range outside 0 … positionCount − 1.
  void SetPosition(int index, Vec2 position);
  Vec2 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec2>& points) { positions = points; }

  const Material* material() const { return materials.empty() ? nullptr : &materials.front(); }
  float WidthAt(float t) const;
  Color ColorAt(float t) const { return colorGradient.Evaluate(t); }
  // The points in world units.
  std::vector<Vec2> WorldPositions() const;

  // The strip for one material, in world units (what Draw submits for it).
  void BuildMesh(const Material& material, Mesh& out) const;
  void Draw(RenderContext& context) const override;

  static void Register(ComponentRegistry& registry);
};

template <>
struct FieldTraits<LineTextureMode> {
  static FieldMaker<LineTextureMode> Parse(const nlohmann::json& j, LoadContext&);
};

}  // namespace engine
