// Where a UI element sits on screen: a rect from anchors, pivot, anchored position and size inside
// its parent's rect, on a canvas scaled from a reference resolution (or standing in the world).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera;
class Transform;
class World;

// How a canvas reaches the screen. Scene data writes "ScreenSpaceOverlay" or "WorldSpace".
enum class RenderMode {
  ScreenSpaceOverlay,  // covers the whole window, scaled from the reference resolution
  WorldSpace,          // a rect in the world, seen through the main camera and clipped to its view
};

template <>
struct FieldTraits<RenderMode> {
  static FieldMaker<RenderMode> Parse(const nlohmann::json& j, LoadContext&);
};

// A RectTransform with no RectTransform above it is a canvas. An overlay canvas covers the whole
// screen and scales its children from `referenceResolution` (canvas units), matching the screen's
// width (matchWidthOrHeight 0), height (1) or a blend in between:
//   scaleFactor = 2^lerp(log2(screenW / refW), log2(screenH / refH), match)   (screen px per unit)
// A world-space canvas is a rect of `sizeDelta` canvas units whose pivot sits at its transform's
// world position; one canvas unit is its transform's (lossy) scale in world units, and the main
// camera projects it (no camera: nothing to show or hit). Its rotation is ignored.
// Below a canvas, each element's rect follows from its parent's rect, in canvas units:
//   anchors  = parent.min + anchorMin × parent.size … parent.min + anchorMax × parent.size
//   size     = (anchors.max − anchors.min) + sizeDelta
//   pivot at   anchors.min + (anchors.max − anchors.min) × pivot + anchoredPosition
//   rect     = pivot point − size × pivot, of that size
// then the element's Transform.localScale (× pressScale) scales that rect about its pivot point,
// and the scale carries down to its children (a panel popping in takes its contents with it).
// Transform position and rotation do not apply below a canvas. Origins are at the bottom left.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};  // fractions of the parent rect
  Vec2 pivot{0.5f, 0.5f};                             // fraction of this rect
  Vec2 anchoredPosition;                              // canvas units
  Vec2 sizeDelta{100, 100};                           // canvas units, added to the anchors' span
  bool raycastTarget = false;                         // the event system hit-tests it

  // Canvas settings, read only on a canvas (the topmost RectTransform).
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0: width, 1: height
  int sortingOrder = 0;          // canvases with higher orders lie on top
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

  // Not scene data: a control held down shrinks its rect by this about the pivot.
  float pressScale = 1;

  RectTransform* parentRect() const;  // the nearest RectTransform above; null on a canvas
  bool isCanvas() const { return parentRect() == nullptr; }
  const RectTransform& canvas() const;
  bool worldSpace() const { return canvas().renderMode == RenderMode::WorldSpace; }

  // Screen pixels per canvas unit of this element's canvas (a world-space canvas without a camera: 0).
  float scaleFactor(Vec2 screenSize) const;
  // Screen pixels per canvas unit at this element: the canvas's factor times the scales above it.
  float pixelScale(Vec2 screenSize) const;
  Rect canvasRect(Vec2 screenSize) const;  // canvas units, scales applied
  // Screen pixels; an empty rect at the origin when it cannot be projected (world space, no camera).
  Rect screenRect(Vec2 screenSize) const;
  // Inside the rect as drawn (for a world-space canvas, also inside the camera's view).
  bool Contains(Vec2 screenPoint, Vec2 screenSize) const;

  // The same on the World's current screen.
  float scaleFactor() const { return scaleFactor(ScreenSize()); }
  Rect canvasRect() const { return canvasRect(ScreenSize()); }
  Rect screenRect() const { return screenRect(ScreenSize()); }
  bool Contains(Vec2 screenPoint) const { return Contains(screenPoint, ScreenSize()); }

  // For an object with a RectTransform, its rect's pivot point in world units (through the main
  // camera for an overlay canvas); otherwise, or with no camera to map through, its world position.
  // Game code flying world objects to and from UI elements aims at this.
  static Vec2 WorldPointOf(const Transform& transform);

  // The World's canvases active in their hierarchy, in scene order (found below objects without a
  // RectTransform, however deep). Drawing and hit tests both start from this list.
  static std::vector<RectTransform*> CanvasesOf(const World& world);

  static void Register(ComponentRegistry& registry);

 private:
  // p → offset + scale × p, per axis: how scales about pivots and canvas projections compose.
  struct Affine {
    Vec2 offset{0, 0}, scale{1, 1};
    Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Rect Apply(Rect r) const;
    Affine Then(const Affine& inner) const;  // this ∘ inner
  };
  // The unscaled rect, in the space of the parent's content, and the map from that space to canvas units.
  struct Placement {
    Rect layout;
    Affine toCanvas;
  };
  Placement Place(Vec2 screenSize) const;
  // Canvas units → screen pixels for this element's canvas; false when there is no way to the screen.
  bool CanvasToScreen(Vec2 screenSize, Affine& out) const;
  Camera* MainCamera() const;
  Vec2 ScreenSize() const;
};

}  // namespace engine
