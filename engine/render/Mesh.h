// Triangles to draw, in world units: vertices with a colour and a texture coordinate, and index
// triples. Renderers fill one; the render system maps it to the screen.
#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Color.h"

namespace engine {

struct MeshVertex {
  Vec2 position;
  Color color;
  Vec2 uv;  // 0..1 in the material's texture; unused for untextured draws
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;  // three per triangle

  int Add(Vec2 position, Color color, Vec2 uv = {}) {
    vertices.push_back({position, color, uv});
    return static_cast<int>(vertices.size()) - 1;
  }
  void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
