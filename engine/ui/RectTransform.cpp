// UI rects from anchors, pivot and size, and the canvas scale from its reference resolution.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (auto* r = o->GetComponent<RectTransform>()) return r;
  return nullptr;
}

const RectTransform& RectTransform::canvas() const {
  const RectTransform* r = this;
  while (RectTransform* p = r->parentRect()) r = p;
  return *r;
}

float RectTransform::scaleFactor(Vec2 screen) const {
  const RectTransform& c = canvas();
  if (c.referenceResolution.x <= 0 || c.referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  float match = std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f);
  float logW = std::log2(screen.x / c.referenceResolution.x),
        logH = std::log2(screen.y / c.referenceResolution.y);
  return std::exp2(logW + (logH - logW) * match);
}

Rect RectTransform::canvasRect(Vec2 screen) const {
  RectTransform* parent = parentRect();
  if (!parent) {
    float s = scaleFactor(screen);
    return {0, 0, screen.x / s, screen.y / s};
  }
  Rect p = parent->canvasRect(screen);
  Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  Vec2 span = aMax - aMin;
  Vec2 size = span + sizeDelta;
  Vec2 pivotAt{aMin.x + span.x * pivot.x + anchoredPosition.x,
               aMin.y + span.y * pivot.y + anchoredPosition.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::screenRect(Vec2 screen) const {
  Rect r = canvasRect(screen);
  float s = scaleFactor(screen);
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

bool RectTransform::Contains(Vec2 point, Vec2 screen) const {
  Rect r = screenRect(screen);
  // A negative size (sizeDelta shrinking past the anchors) holds nothing.
  return r.width >= 0 && r.height >= 0 && r.Contains(point);
}

Vec2 RectTransform::ScreenSize() const { return RenderSystem::Of(world()).screenSize(); }

void RectTransform::Register(ComponentRegistry& registry) {
  registry.Add<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("raycastTarget", &RectTransform::raycastTarget)
      .Field("referenceResolution", &RectTransform::referenceResolution)
      .Field("matchWidthOrHeight", &RectTransform::matchWidthOrHeight)
      .Field("sortingOrder", &RectTransform::sortingOrder);
}

}  // namespace engine
