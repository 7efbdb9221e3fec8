// Where a UI element sits on screen: a rect from anchors, pivot, anchored position and size inside
// its parent's rect, on a canvas scaled from a reference resolution.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Rect.h"

namespace engine {

// A RectTransform with no RectTransform above it is a canvas: it covers the whole screen and
// scales its children from `referenceResolution` (canvas units), matching the screen's width
// (matchWidthOrHeight 0), height (1) or a blend in between:
//   scaleFactor = 2^lerp(log2(screenW / refW), log2(screenH / refH), match)   (screen px per unit)
// Below it, each element's rect follows from its parent's rect, in canvas units:
//   anchors  = parent.min + anchorMin × parent.size … parent.min + anchorMax × parent.size
//   size     = (anchors.max − anchors.min) + sizeDelta
//   pivot at   anchors.min + (anchors.max − anchors.min) × pivot + anchoredPosition
//   rect     = pivot point − size × pivot, of that size
// Transform rotation and scale do not apply to UI rects. Origins are at the bottom left.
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

  RectTransform* parentRect() const;  // the nearest RectTransform above; null on a canvas
  bool isCanvas() const { return parentRect() == nullptr; }
  const RectTransform& canvas() const;

  float scaleFactor(Vec2 screenSize) const;  // of this element's canvas
  Rect canvasRect(Vec2 screenSize) const;    // canvas units
  Rect screenRect(Vec2 screenSize) const;    // screen pixels
  bool Contains(Vec2 screenPoint, Vec2 screenSize) const;

  // The same on the World's current screen.
  float scaleFactor() const { return scaleFactor(ScreenSize()); }
  Rect canvasRect() const { return canvasRect(ScreenSize()); }
  Rect screenRect() const { return screenRect(ScreenSize()); }
  bool Contains(Vec2 screenPoint) const { return Contains(screenPoint, ScreenSize()); }

  static void Register(ComponentRegistry& registry);

 private:
  Vec2 ScreenSize() const;
};

}  // namespace engine
