// Base of everything drawn on a UI canvas (images, labels, UI skeletons): the render system walks
// each canvas in drawing order and asks every active, enabled graphic to draw itself into its rect.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"

namespace engine {

class TextDrawer;

// What a graphic draws into: its own rect on screen and the canvas's scale, with the alpha its
// canvas groups hand down. Meshes are in screen pixels with the origin at the bottom left.
class UIDrawContext {
 public:
  virtual ~UIDrawContext() = default;
  virtual Rect rect() const = 0;    // the graphic's RectTransform, screen pixels
  virtual float scale() const = 0;  // screen pixels per canvas unit
  virtual float alpha() const = 0;  // product of the enclosing canvas groups' alphas
  // The state colour of a button or toggle showing itself through this graphic (white otherwise).
  // Submit multiplies it into every mesh; a graphic drawing some other way multiplies it in itself.
  virtual Color tint() const { return Color::White(); }
  // Draws `mesh` (screen pixels) in its vertex colours, over the material's texture when textured.
  virtual void Submit(const Mesh& mesh, const Material* material) = 0;
  // The labels' font renderer for this frame; null when nothing can draw text.
  virtual TextDrawer* textDrawer() = 0;
};

class Graphic : public Component {
 public:
  Color color = Color::White();  // tints what the graphic draws

  virtual void DrawUI(UIDrawContext& context) const = 0;
};

}  // namespace engine
