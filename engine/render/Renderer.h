// Base of everything drawn in the world (vector sprites, lines): while enabled and active it is
// listed with its World's render system, which draws all of them each frame in ascending
// sortingOrder (equal orders in the order they were enabled) through the main camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// What a renderer draws into during a frame.
class RenderContext {
 public:
  virtual ~RenderContext() = default;
  virtual float pixelsPerUnit() const = 0;  // screen pixels per world unit, for choosing detail
  // Draws `mesh` (world units) with vertex colours only (material null) or tinted over the
  // material's texture.
  virtual void Submit(const Mesh& mesh, const Material* material) = 0;
};

class Renderer : public Component {
 public:
  int sortingOrder = 0;  // higher draws later, on top

  virtual void Draw(RenderContext& context) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
