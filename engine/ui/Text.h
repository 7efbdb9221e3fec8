// A UI label (data type "Text"): rich text (colours, bold, inline sprites, line breaks) wrapped and
// aligned in its rect, shrunk to fit when `bestFit` is on, optionally outlined. Game code sets `text`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

//   { "type": "Text", "text": "+25 <sprite=0>", "fontSize": 72, "alignment": "MiddleLeft", "bold": true,
//     "spriteSheet": "sprites/icons.json", "outlineColor": "#00000099", "outlineWidth": 4 }
// Each run is drawn in its tag colour × `color` × the canvas groups' alpha (× the state colour of a
// button showing itself through the label); inline sprites are one line high, keep their proportions
// and take only the alpha of `color` (an icon keeps its own colours).
class Text : public Graphic {
 public:
  // Best fit never goes below this size (canvas units), so a label stays a label; past it the text
  // overflows its rect instead.
  static constexpr float kMinFitSize = 10;

  std::string text;
  float fontSize = 60;  // canvas units (the font's em height)
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bestFit = true;                  // shrink from fontSize until the text fits the rect
  bool bold = false;                    // every run bold, whatever text game code writes in later
  float lineSpacing = 1;                // line advance as a multiple of the line height
  Asset<SpriteSheet> spriteSheet;       // the icons of <sprite=N>
  Color outlineColor = Color::Clear();  // clear: no outline
  float outlineWidth = 0;               // canvas units

  void DrawUI(UIDrawContext& context) const override;

  // The layout DrawUI uses for a rect of `rectSize` px at `scale` px per canvas unit (kept until
  // something it depends on changes).
  const TextLayout& LayoutFor(TextMeasure& measure, Vec2 rectSize, float scale) const;
  // Width ÷ height of sprite N of the sheet; nothing when there is no such sprite.
  std::optional<float> SpriteAspectOf(int sprite) const;

  static void Register(ComponentRegistry& registry);

 private:
  struct LayoutKey {
    std::string text;
    float fontSize = 0, lineSpacing = 0, scale = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bestFit = false, bold = false;
    Vec2 rectSize;
    const SpriteSheet* sheet = nullptr;
    const TextMeasure* measure = nullptr;
    bool operator==(const LayoutKey&) const = default;
  };
  void DrawSprite(UIDrawContext& context, int sprite, Rect box, float alpha) const;

  mutable LayoutKey _layoutKey;
  mutable TextLayout _layout;
  mutable bool _hasLayout = false;
  mutable bool _warnedMissingSprite = false;
};

}  // namespace engine
