// Where a label's words go: lines broken at spaces (and inside a word only when the word alone is
// wider than the rect), lines aligned in the rect, and the largest font size that fits. Pure maths
// over a measuring interface, so it is the same with a real font and with a test's fixed widths.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Sizes of text in a font at a pixel size (the font's em height in pixels).
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual float Width(std::string_view utf8, int pixelSize, bool bold) = 0;  // advance, px
  virtual float LineHeight(int pixelSize) = 0;  // height of one line's glyph box, px
};

// Width ÷ height of inline sprite N; nothing for a sprite the label cannot show (it then takes no room).
using SpriteAspect = std::function<std::optional<float>(int sprite)>;

// A run's text or an inline sprite, placed on a line.
struct TextPiece {
  RichItem item;    // Run or Sprite
  float x = 0;      // from the line's start, px
  float width = 0;  // px
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;  // px, without the spaces where the line was wrapped
};

struct TextLayout {
  // One placed piece: `box` is relative to the rect's lower-left corner, px, one line high.
  struct Placed {
    RichItem item;
    Rect box;
  };

  int pixelSize = 0;
  float lineHeight = 0;  // px
  std::vector<TextLine> lines;
  std::vector<Placed> placed;
  Vec2 size;              // the block of lines, px
  bool cutWords = false;  // some word was wider than the rect and was cut between characters

  // Lines no wider than `maxWidth` (px; not above 0 means no wrapping). A sprite is part of the word it
  // touches; spaces at a wrap are dropped, spaces at the start of a line that a break began are kept.
  static std::vector<TextLine> BreakLines(const std::vector<RichItem>& items, int pixelSize, float maxWidth,
                                          TextMeasure& measure, const SpriteAspect& aspect,
                                          bool* cutWords = nullptr);
  // The block's height: the first line's height plus `lineSpacing` line heights for each further line.
  static float BlockHeight(int lineCount, float lineHeight, float lineSpacing);
  // Lower-left corner of a line's box relative to the rect's lower-left corner.
  static Vec2 LineOrigin(TextAnchor alignment, Vec2 rectSize, float lineWidth, float blockHeight,
                         int lineIndex, float lineHeight, float lineSpacing);
  // The whole layout at one pixel size.
  static TextLayout Build(const std::vector<RichItem>& items, int pixelSize, Vec2 rectSize,
                          TextAnchor alignment, float lineSpacing, TextMeasure& measure,
                          const SpriteAspect& aspect);
  // The largest size in minSize..maxSize whose layout fits the rect without cutting a word;
  // minSize when none does.
  static int BestFitSize(const std::vector<RichItem>& items, int minSize, int maxSize, Vec2 rectSize,
                         float lineSpacing, TextMeasure& measure, const SpriteAspect& aspect);

  bool Fits(Vec2 rectSize) const;
};

}  // namespace engine
