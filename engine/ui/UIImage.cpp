// Images as screen-pixel triangles: a rectangle of colour, or a sprite's shapes mapped from the
// sprite's box into the rect; filled images clipped to their share.
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShapeMesh.h"
#include "engine/ui/FillClipper.h"

namespace engine {

namespace {

std::string Quoted(const nlohmann::json& j) {
  return j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j);
}

}  // namespace

FieldMaker<ImageType> FieldTraits<ImageType>::Parse(const nlohmann::json& j, LoadContext&) {
  // Comparing JSON of another type with a string gives false and does not throw, so numbers and
  // objects also reach the FieldError.
  if (j == "Simple") return Constant(ImageType::Simple);
  if (j == "Filled") return Constant(ImageType::Filled);
  throw FieldError("expected \"Simple\" or \"Filled\", got " + Quoted(j));
}

FieldMaker<FillMethod> FieldTraits<FillMethod>::Parse(const nlohmann::json& j, LoadContext&) {
  if (j == "Horizontal") return Constant(FillMethod::Horizontal);
  if (j == "Vertical") return Constant(FillMethod::Vertical);
  if (j == "Radial360") return Constant(FillMethod::Radial360);
  throw FieldError("expected \"Horizontal\", \"Vertical\" or \"Radial360\", got " + Quoted(j));
}

Rect UIImage::DrawnRect(Rect rect) const {
  const Sprite* s = sprite.get();
  if (!preserveAspect || !s) return rect;
  // The tighter axis sets the scale: a 2 × 1 sprite in a 100 × 100 rect gets min(50, 100) = 50, so
  // it is drawn 100 × 50 with 25 px free above and below.
  float k = std::min(rect.width / s->size.x, rect.height / s->size.y);
  Vec2 size = s->size * k, c = rect.center();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

void UIImage::BuildMesh(Mesh& out, Rect rect, float alpha) const {
  // Written as a negation so that NaN sizes are rejected too.
  if (!(rect.width > 0 && rect.height > 0)) return;
  Color tint = color;
  tint.a *= std::clamp(alpha, 0.0f, 1.0f);
  if (tint.a <= 0) return;
  Rect box = DrawnRect(rect);
  Mesh whole;
  // A filled image is built in a scratch mesh first, since the clipper reads the whole picture and
  // writes the share to `out`. Nothing here clears `out`; DrawUI does that before calling.
  Mesh& target = type == ImageType::Filled ? whole : out;
  if (const Sprite* s = sprite.get()) {
    // Sprite units → pixels: the box's centre is the shapes' origin.
    Vec2 k{box.width / s->size.x, box.height / s->size.y}, c = box.center();
    // The geometric mean of both scales: stretching by 4 and 1 gives 2.
    float uniform = std::sqrt(k.x * k.y);  // for outline widths and curve detail
    auto map = [&](Vec2 p) { return Vec2{c.x + p.x * k.x, c.y + p.y * k.y}; };
    for (const Shape& shape : s->shapes) ShapeMesh::Append(shape, tint, uniform, uniform, map, target);
  } else {
    int a = target.Add(box.min(), tint), b = target.Add({box.x + box.width, box.y}, tint);
    int c = target.Add(box.max(), tint), d = target.Add({box.x, box.y + box.height}, tint);
    target.Triangle(a, b, c);
    target.Triangle(a, c, d);
  }
  if (type == ImageType::Filled) FillClipper::Clip(whole, box, fillMethod, fillAmount, out);
}

void UIImage::DrawUI(UIDrawContext& context) const {
  // Listed in the order of MeshKey's members. Whatever BuildMesh comes to depend on must join the
  // key, or a stale mesh would be drawn.
  MeshKey key{context.rect(), sprite.sheet, sprite.index, color,         context.alpha(),
              type,           fillMethod,   fillAmount,   preserveAspect};
  if (!_hasCache || !(key == _cachedFor)) {
    _cached.Clear();
    BuildMesh(_cached, key.rect, key.alpha);
    // Moved only after BuildMesh has read the rect and alpha from it.
    _cachedFor = std::move(key);
    _hasCache = true;
  }
  // An empty result is cached as well, so an invisible image costs only the key comparison.
  if (!_cached.indices.empty()) context.Submit(_cached, nullptr);
}

void UIImage::Register(ComponentRegistry& registry) {
  registry.Add<UIImage>("Image")
      .Field("sprite", &UIImage::sprite)
      .Field("color", &UIImage::color)
      .Field("imageType", &UIImage::type)  // "type" names the component itself in scene data
      .Field("fillMethod", &UIImage::fillMethod)
      .Field("fillAmount", &UIImage::fillAmount)
      .Field("preserveAspect", &UIImage::preserveAspect);
}

}  // namespace engine
