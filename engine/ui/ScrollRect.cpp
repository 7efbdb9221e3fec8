// Scroll offsets held to the content's bounds, and the pointer drags and wheel turns the event
// system hands over.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Canvas units per unit of `parent`'s layout (its children's anchoredPosition and sizeDelta): the
// scales at and above it, e.g. a popping-in panel. 1 where it cannot be measured (no way to the screen).
float CanvasUnitsPerLayoutUnit(const RectTransform& parent, Vec2 screen) {
  float canvasScale = parent.scaleFactor(screen), pixels = parent.pixelScale(screen);
  return canvasScale > 0 && pixels > 0 ? pixels / canvasScale : 1;
}

float Held(float v, float max) { return std::isfinite(v) ? std::clamp(v, 0.0f, max) : 0; }

}  // namespace

RectTransform* ScrollRect::viewport() const { return gameObject()->GetComponent<RectTransform>(); }

Vec2 ScrollRect::RestOf(const RectTransform& c) const {
  if (_restOf.get() != &c) {
    _restOf = &c;
    _rest = c.anchoredPosition;
  }
  return _rest;
}

Vec2 ScrollRect::maxScrollOffset() const {
  RectTransform* c = content.get();
  RectTransform* v = viewport();
  RectTransform* parent = c ? c->parentRect() : nullptr;
  if (!v || !parent) return {};
  // Both rects in the units the content moves in, so the offset does not change as a scale animates.
  Vec2 screen = RenderSystem::Of(world()).screenSize();
  float k = CanvasUnitsPerLayoutUnit(*parent, screen);
  Rect cr = c->canvasRect(screen), vr = v->canvasRect(screen);
  return {horizontal ? std::max(0.0f, (cr.width - vr.width) / k) : 0,
          vertical ? std::max(0.0f, (cr.height - vr.height) / k) : 0};
}

Vec2 ScrollRect::scrollOffset() const {
  RectTransform* c = content.get();
  if (!c) return {};
  Vec2 moved = c->anchoredPosition - RestOf(*c);
  return {horizontal ? -moved.x : 0, vertical ? moved.y : 0};
}

void ScrollRect::SetScrollOffset(Vec2 offset) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 max = maxScrollOffset();
  Vec2 rest = RestOf(*c);
  Vec2 at = c->anchoredPosition;
  if (horizontal) at.x = rest.x - Held(offset.x, max.x);
  if (vertical) at.y = rest.y + Held(offset.y, max.y);
  if (!(c->anchoredPosition == at)) c->anchoredPosition = at;
}

bool ScrollRect::BeginDrag(Vec2 screen) {
  RectTransform* v = viewport();
  _tracking = isActiveAndEnabled() && content && v && v->Contains(screen);
  _tookOver = false;
  _pointerStart = screen;
  _offsetStart = scrollOffset();
  return _tracking;
}

bool ScrollRect::Drag(Vec2 screen) {
  RectTransform* c = content.get();
  RectTransform* parent = c ? c->parentRect() : nullptr;
  if (!_tracking || !isActiveAndEnabled() || !parent) return false;
  Vec2 moved = screen - _pointerStart;
  Vec2 along{horizontal ? moved.x : 0, vertical ? moved.y : 0};
  if (along.Length() > kDragThreshold) _tookOver = true;
  // Screen pixels to the content's units, so the item under the finger stays under it.
  float pixels = parent->pixelScale(RenderSystem::Of(world()).screenSize());
  if (pixels > 0) SetScrollOffset(_offsetStart + Vec2{-along.x / pixels, along.y / pixels});
  return _tookOver;
}

bool ScrollRect::Scroll(Vec2 screen, Vec2 notches) {
  RectTransform* v = viewport();
  if (!isActiveAndEnabled() || !content || !v || !v->Contains(screen)) return false;
  if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) return true;
  // Up the wheel shows what lies above: the content moves down, the offset shrinks.
  SetScrollOffset(scrollOffset() + Vec2{notches.x, -notches.y} * scrollSensitivity);
  return true;
}

void ScrollRect::Register(ComponentRegistry& registry) {
  registry.Add<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("elasticity", &ScrollRect::elasticity,
             [](float e) {
               if (e != 0) throw FieldError("must be 0: the content stops at its bounds (no springing back)");
             })
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity, [](float s) {
        if (!std::isfinite(s) || s < 0)
          throw FieldError("must be a finite number of canvas units, 0 or more");
      });
}

}  // namespace engine
