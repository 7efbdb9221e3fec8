// Labels: rich text laid out in the rect, runs drawn through the frame's font renderer and inline
// sprites as meshes of their shapes.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/TextDrawer.h"

namespace engine {

// A 200 by 100 sprite gives 2. The height check keeps the division valid for sheets not built from
// JSON.
std::optional<float> Text::SpriteAspectOf(int sprite) const {
  const Sprite* s = spriteSheet ? spriteSheet->At(sprite) : nullptr;
  if (!s || s->size.y <= 0) return std::nullopt;
  return s->size.x / s->size.y;
}

// Keeps one layout, rebuilt when any part of the key differs; anything new that affects layout
// must join LayoutKey or stale results come back. The sheet and the measure are compared by
// address, not content. The returned reference is overwritten by the next call with a different
// key.
const TextLayout& Text::LayoutFor(TextMeasure& measure, Vec2 rectSize, float scale) const {
  LayoutKey key{text, fontSize, lineSpacing, scale, alignment, bestFit, bold, rectSize, spriteSheet.ptr.get(), &measure};
  if (_hasLayout && key == _layoutKey) return _layout;
  std::vector<RichItem> items = RichText::Parse(text);
  if (bold)
    for (RichItem& item : items) item.bold = true;
  SpriteAspect aspect = [this](int sprite) { return SpriteAspectOf(sprite); };
  // Canvas units become whole pixels: fontSize 60 at scale 0.5 gives 30. At least 1, even for a
  // tiny scale.
  int size = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, TextDrawer::kMaxPixelSize);
  if (bestFit) {
    // The floor is capped at `size` so the range never turns upside down: fontSize 8 at scale 1
    // searches 8..8, not 10..8.
    int minSize = std::clamp(static_cast<int>(std::lround(kMinFitSize * scale)), 1, size);
    size = TextLayout::BestFitSize(items, minSize, size, rectSize, lineSpacing, measure, aspect);
  }
  _layout = TextLayout::Build(items, size, rectSize, alignment, lineSpacing, measure, aspect);
  // Stored only after Build has returned, so if it throws, the old key still matches the old
  // layout.
  _layoutKey = std::move(key);
  _hasLayout = true;
  return _layout;
}

void Text::DrawUI(UIDrawContext& context) const {
  if (text.empty()) return;
  float alpha = color.a * context.alpha();
  if (alpha <= 0) return;
  TextDrawer* drawer = context.textDrawer();
  if (!drawer || !drawer->Ready()) return;
  Rect rect = context.rect();
  float scale = context.scale();
  // The drawer doubles as the measure, so lines are broken by the widths of the font that draws
  // them.
  const TextLayout& layout = LayoutFor(*drawer, rect.size(), scale);
  // At least a pixel when asked for, at most the glyphs' own size (wider only blots the label out).
  int outlinePx = outlineColor.a > 0 && outlineWidth > 0
                      ? std::clamp(static_cast<int>(std::lround(outlineWidth * scale)), 1, layout.pixelSize)
                      : 0;
  // A button's state colour showing through this label tints the glyphs and their outline; meshes get
  // it from Submit.
  Color tint = context.tint();
  Color outline = outlineColor * Color(tint.r, tint.g, tint.b);
  for (const TextLayout::Placed& p : layout.placed) {
    Rect box{rect.x + p.box.x, rect.y + p.box.y, p.box.width, p.box.height};
    if (p.item.kind == RichItem::Kind::Sprite) {
      DrawSprite(context, p.item.sprite, box, alpha);
      continue;
    }
    // The position is the box's top left corner, as y grows upwards. The group alpha goes in alone
    // because `color` already brings its own alpha in the run's colour; passing `alpha` would
    // count it twice.
    drawer->DrawRun(p.item.text, layout.pixelSize, p.item.bold, p.item.color * color * tint,
                    {box.x, box.y + box.height}, context.alpha(), outline, outlinePx);
  }
}

// Warns once per label, since this runs on every draw; the flag stays set, so a different missing
// index later is silent.
void Text::DrawSprite(UIDrawContext& context, int index, Rect box, float alpha) const {
  const Sprite* sprite = spriteSheet ? spriteSheet->At(index) : nullptr;
  if (!sprite) {
    if (!_warnedMissingSprite)
      Log::Warning("label '" + gameObject()->name + "' shows inline sprite " + std::to_string(index) +
                   ", but " +
                   (spriteSheet ? "its sprite sheet " + spriteSheet.path + " has no such sprite"
                                : std::string("it has no sprite sheet")));
    _warnedMissingSprite = true;
    return;
  }
  // The height alone sets the scale, as the layout gave the box the sprite's proportions: a sprite
  // 100 units high in a 40 px line draws at 0.4 px per unit.
  float unit = box.height / sprite->size.y;  // px per sprite unit
  Vec2 centre = box.center();
  auto map = [&](Vec2 p) { return centre + p * unit; };
  // All shapes gather in one mesh, in list order, and are submitted together. White at `alpha`
  // leaves their own colours alone and only fades them.
  Mesh mesh;
  for (const Shape& shape : sprite->shapes)
    ShapeMesh::Append(shape, Color{1, 1, 1, alpha}, unit, unit, map, mesh);
  context.Submit(mesh, nullptr);
}

void Text::Register(ComponentRegistry& registry) {
  registry.Add<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("bestFit", &Text::bestFit)
      .Field("bold", &Text::bold)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("spriteSheet", &Text::spriteSheet)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth);
}

}  // namespace engine
