// The orthographic camera that shows the world: which part of the world a screen of any shape
// sees, and the mapping between screen positions and world points.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"

namespace engine {

// The game is designed for a portrait phone of `referenceResolution` (only its aspect matters).
// The view rule on any screen:
//   - the viewport is the largest rectangle of the reference aspect that fits the screen, centred;
//     a wider screen gets bars at the sides (pillarbox), a taller one bars above and below (letterbox);
//   - the viewport shows exactly 2 × orthographicSize world units of height and
//     2 × orthographicSize × aspect of width around the camera's position, at one scale on both axes,
//     so the whole design width (and height) is visible on every screen and nothing else is;
//   - screen points in the bars map on linearly, to world points beyond the view.
// Screen positions are pixels with the origin at the bottom left. The camera's rotation is ignored.
class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view height, world units
  Color backgroundColor = {0.12f, 0.14f, 0.18f, 1};
  Vec2 referenceResolution{1080, 1920};  // the design screen, portrait

  // The first active camera tagged "MainCamera" in the current World; when none carries the tag,
  // the first active camera; null without one.
  static Camera* main();

  // The bars' colour on screens of another shape than the design: a darker shade of the sky.
  Color BarColor() const { return Color::Lerp(backgroundColor, Color::Black(), 0.3f); }

  float aspect() const;   // design width / height
  Vec2 viewSize() const;  // world units the viewport shows (width, height)
  Rect pixelRect(Vec2 screenSize) const;
  float pixelsPerUnit(Vec2 screenSize) const;
  Vec2 ScreenToWorldPoint(Vec2 screen, Vec2 screenSize) const;
  Vec2 WorldToScreenPoint(Vec2 world, Vec2 screenSize) const;

  // The same on the World's current screen (its render backend's size).
  Rect pixelRect() const { return pixelRect(ScreenSize()); }
  Vec2 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldPoint(screen, ScreenSize()); }
  Vec2 WorldToScreenPoint(Vec2 world) const { return WorldToScreenPoint(world, ScreenSize()); }

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 ScreenSize() const;
};

}  // namespace engine
