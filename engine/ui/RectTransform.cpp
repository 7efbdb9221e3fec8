// UI rects from anchors, pivot, size and scale, and the canvas's way to the screen: the reference
// resolution's scale factor for an overlay canvas, the main camera for a world-space one.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Matching is exact and case-sensitive. A value that isn't a string equals neither name, so it
// also reaches the throw, where the message gives its kind instead of quoting it.
FieldMaker<RenderMode> FieldTraits<RenderMode>::Parse(const nlohmann::json& j, LoadContext&) {
  if (j == "ScreenSpaceOverlay") return Constant(RenderMode::ScreenSpaceOverlay);
  if (j == "WorldSpace") return Constant(RenderMode::WorldSpace);
  throw FieldError("expected \"ScreenSpaceOverlay\" or \"WorldSpace\", got " +
                   (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j)));
}

namespace {

// Geometric mean of the two axis scales, sign dropped: (4, 1) gives 2, (-1, 1) gives 1, and a zero
// on either axis gives 0.
float Uniform(Vec2 scale) { return std::sqrt(std::fabs(scale.x * scale.y)); }

// Depth first, parents before children. The walk stops at the first RectTransform on a branch,
// since those below it are elements of that canvas, and an inactive or dying object prunes its
// whole subtree.
void FindCanvases(GameObject& o, std::vector<RectTransform*>& out) {
  if (!o.activeInHierarchy() || o.IsDestroying()) return;
  if (auto* r = o.GetComponent<RectTransform>()) {
    out.push_back(r);
    return;
  }
  for (auto& c : o.children()) FindCanvases(*c, out);
}

}  // namespace

Rect RectTransform::Affine::Apply(Rect r) const {
  // A negative scale mirrors the rect; it stays a rect of positive extent. A negative size
  // (sizeDelta shrinking past the anchors) is kept negative so that it still holds nothing.
  float x = offset.x + scale.x * r.x, w = scale.x * r.width;
  float y = offset.y + scale.y * r.y, h = scale.y * r.height;
  // The test is on the scale's sign, not on w, so a negative size survives mirroring. Offset 10,
  // scale -2, x 3, width 4 give x 4, w -8, then x -4, w 8. The edge has to move before w changes
  // sign.
  if (scale.x < 0) x += w, w = -w;
  if (scale.y < 0) y += h, h = -h;
  return {x, y, w, h};
}

RectTransform::Affine RectTransform::Affine::Then(const Affine& inner) const {
  // Expanding outer(inner(p)) gives the outer map of inner's offset, plus the product of the
  // scales times p. The order matters, because the outer scale also stretches the inner offset.
  return {Apply(inner.offset), {scale.x * inner.scale.x, scale.y * inner.scale.y}};
}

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

Camera* RectTransform::MainCamera() const { return RenderSystem::Of(world()).mainCamera(); }

float RectTransform::scaleFactor(Vec2 screen) const {
  const RectTransform& c = canvas();
  if (c.renderMode == RenderMode::WorldSpace) {
    // This can't recurse endlessly: CanvasToScreen calls back into scaleFactor only for an overlay
    // canvas.
    Affine toScreen;
    return CanvasToScreen(screen, toScreen) ? Uniform(toScreen.scale) : 0;
  }
  // Guards the divisions and logarithms below, which need positive sizes.
  if (c.referenceResolution.x <= 0 || c.referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  float match = std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f);
  float logW = std::log2(screen.x / c.referenceResolution.x),
        logH = std::log2(screen.y / c.referenceResolution.y);
  // Blending logarithms makes opposite ratios cancel: at match 0.5, a screen twice the reference
  // width and half its height gives 2^0 = 1, where a plain average would give 1.25.
  return std::exp2(logW + (logH - logW) * match);
}

bool RectTransform::CanvasToScreen(Vec2 screen, Affine& out) const {
  const RectTransform& c = canvas();
  if (c.renderMode == RenderMode::ScreenSpaceOverlay) {
    float s = scaleFactor(screen);
    out = {{0, 0}, {s, s}};
    return true;
  }
  Camera* camera = MainCamera();
  if (!camera) return false;
  float ppu = camera->pixelsPerUnit(screen);
  if (ppu <= 0) return false;
  Vec2 unit = c.transform().lossyScale();  // world units per canvas unit
  // The transform's position maps canvas point (0, 0), which Place puts at a world-space canvas's
  // pivot. `out` is written only when the result is true.
  out = {camera->WorldToScreenPoint(c.transform().position(), screen), {ppu * unit.x, ppu * unit.y}};
  return true;
}

// Recurses up to the canvas and works back down on each call, with nothing cached, so changes to
// any ancestor show at once and the cost grows with depth.
RectTransform::Placement RectTransform::Place(Vec2 screen) const {
  RectTransform* parent = parentRect();
  if (!parent) {
    if (renderMode == RenderMode::WorldSpace)  // canvas units about the pivot at the transform
      return {{-sizeDelta.x * pivot.x, -sizeDelta.y * pivot.y, sizeDelta.x, sizeDelta.y}, {}};
    float s = scaleFactor(screen);
    // The screen in canvas units: 540 × 1200 pixels at factor 0.5 is 1080 × 2400 units.
    return {{0, 0, s > 0 ? screen.x / s : 0, s > 0 ? screen.y / s : 0}, {}};
  }
  Placement up = parent->Place(screen);
  const Rect& p = up.layout;
  Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  Vec2 span = aMax - aMin;
  Vec2 size = span + sizeDelta;
  Vec2 pivotAt{aMin.x + span.x * pivot.x + anchoredPosition.x,
               aMin.y + span.y * pivot.y + anchoredPosition.y};
  // In a parent 400 wide at x 0, anchors 0 to 1 with sizeDelta -40 and pivot 0.5 give size 360,
  // pivot at 200 and a left edge at 20.
  Rect layout{pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
  Vec2 k = transform().localScale * pressScale;
  // The offset keeps the pivot fixed: pivot 200 at scale 0.9 gives offset 20, and 20 + 0.9 × 200 =
  // 200.
  Affine aboutPivot{{pivotAt.x - k.x * pivotAt.x, pivotAt.y - k.y * pivotAt.y}, k};
  // The layout stays unscaled because children take their anchors from it; they inherit the scale
  // through toCanvas alone, so it isn't applied twice.
  return {layout, up.toCanvas.Then(aboutPivot)};
}

Rect RectTransform::canvasRect(Vec2 screen) const {
  Placement place = Place(screen);
  return place.toCanvas.Apply(place.layout);
}

Rect RectTransform::screenRect(Vec2 screen) const {
  Affine toScreen;
  if (!CanvasToScreen(screen, toScreen)) return {};
  return toScreen.Apply(canvasRect(screen));
}

float RectTransform::pixelScale(Vec2 screen) const {
  Affine toScreen;
  if (!CanvasToScreen(screen, toScreen)) return 0;
  return Uniform(toScreen.Then(Place(screen).toCanvas).scale);
}

bool RectTransform::Contains(Vec2 point, Vec2 screen) const {
  Placement place = Place(screen);
  if (place.layout.width < 0 || place.layout.height < 0) return false;  // a negative size holds nothing
  Affine toScreen;
  if (!CanvasToScreen(screen, toScreen)) return false;
  if (!toScreen.Then(place.toCanvas).Apply(place.layout).Contains(point)) return false;
  if (canvas().renderMode == RenderMode::WorldSpace)  // clipped to the camera's view, as drawn
    return MainCamera()->pixelRect(screen).Contains(point);
  return true;
}

Vec2 RectTransform::WorldPointOf(const Transform& transform) {
  GameObject& object = transform.gameObject();
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect) return transform.position();
  Vec2 screen = RenderSystem::Of(object.world()).screenSize();
  Placement place = rect->Place(screen);
  // Mapped as a point rather than read off the transformed rect, whose corner changes sides under
  // a negative scale.
  Vec2 pivotInCanvas = place.toCanvas.Apply(Vec2{place.layout.x + place.layout.width * rect->pivot.x,
                                                 place.layout.y + place.layout.height * rect->pivot.y});
  const RectTransform& c = rect->canvas();
  if (c.renderMode == RenderMode::WorldSpace) {
    Vec2 unit = c.transform().lossyScale();
    return c.transform().position() + Vec2{pivotInCanvas.x * unit.x, pivotInCanvas.y * unit.y};
  }
  Camera* camera = rect->MainCamera();
  if (!camera) return transform.position();
  // An overlay canvas has no screen offset, so the factor alone turns canvas units into pixels.
  float s = rect->scaleFactor(screen);
  return camera->ScreenToWorldPoint(pivotInCanvas * s, screen);
}

// sortingOrder isn't applied here; a caller that needs stacking order must sort the list.
std::vector<RectTransform*> RectTransform::CanvasesOf(const World& world) {
  std::vector<RectTransform*> out;
  for (auto& root : world.roots()) FindCanvases(*root, out);
  return out;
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
      .Field("sortingOrder", &RectTransform::sortingOrder)
      .Field("renderMode", &RectTransform::renderMode);
}

}  // namespace engine
