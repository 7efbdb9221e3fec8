// Line breaking, alignment and best fit for labels, in pixels.
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kSlack = 0.01f;  // px: widths equal to the limit fit despite float noise

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Bytes in the UTF-8 sequence that starts with `lead` (1 for stray continuation bytes, so a broken
// string still advances).
size_t CodepointLength(unsigned char lead) {
  // Tested from the largest lead downwards, because each lower threshold would also accept the
  // longer sequences: 0xE2 starts three bytes, but a first test against 0xC0 would call it two.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Greedy wrapping. Words gather in _word and the spaces before them in _spaces until FlushWord
// commits both to _line; finished lines move to _lines. Use an instance for one Run, which moves
// its result out, and keep the measure and aspect function alive meanwhile, since they are held by
// reference.
class LineBreaker {
 public:
  LineBreaker(int pixelSize, float maxWidth, TextMeasure& measure, const SpriteAspect& aspect)
      : _size(pixelSize),
        _maxWidth(maxWidth),
        _measure(measure),
        _aspect(aspect),
        _lineHeight(measure.LineHeight(pixelSize)) {}

  // Each break closes one line and opens the next, so no items at all still give one empty line,
  // and a break at the end gives an empty last line.
  std::vector<TextLine> Run(const std::vector<RichItem>& items) {
    StartExplicitLine();
    for (const RichItem& item : items) {
      switch (item.kind) {
        case RichItem::Kind::LineBreak:
          EndExplicitLine();
          StartExplicitLine();
          break;
        // No flush here: text directly before and after the sprite stays in the same word and
        // wraps with it.
        case RichItem::Kind::Sprite: _word.push_back(item); break;
        case RichItem::Kind::Run: Split(item); break;
      }
    }
    EndExplicitLine();
    return std::move(_lines);
  }

  bool cutWords() const { return _cut; }

 private:
  // A run's text as alternating words and spaces, each keeping the run's style.
  void Split(const RichItem& run) {
    const std::string& t = run.text;
    size_t i = 0;
    while (i < t.size()) {
      bool space = IsSpace(t[i]);
      size_t j = i;
      while (j < t.size() && IsSpace(t[j]) == space) ++j;
      RichItem part = RichItem::Run(t.substr(i, j - i), run.color, run.bold);
      if (space) {
        // The finished word must go out before this space is queued. FlushWord puts the queued
        // spaces in front of the word and then clears them, so the reverse order would move this
        // space ahead of the word.
        FlushWord();
        _spaces.push_back(std::move(part));
      } else {
        _word.push_back(std::move(part));
      }
      i = j;
    }
  }

  void Append(TextLine& line, const RichItem& item) {
    if (item.kind == RichItem::Kind::Sprite) {
      auto aspect = _aspect ? _aspect(item.sprite) : std::nullopt;
      // The sprite is as tall as the line: an aspect of 1.5 on a 20 px line takes 30 px. Without a
      // positive aspect the piece is still recorded, with width 0.
      float w = aspect && *aspect > 0 ? *aspect * _lineHeight : 0;
      line.pieces.push_back({item, line.width, w});
      line.width += w;
      return;
    }
    if (!line.pieces.empty()) {
      TextPiece& last = line.pieces.back();
      // Neighbouring text of one style becomes a single piece and is measured again as a whole, so
      // its width comes from the joined string and not from adding up the parts.
      if (last.item.kind == RichItem::Kind::Run && last.item.color == item.color &&
          last.item.bold == item.bold) {
        last.item.text += item.text;
        last.width = _measure.Width(last.item.text, _size, last.item.bold);
        line.width = last.x + last.width;
        return;
      }
    }
    float w = _measure.Width(item.text, _size, item.bold);
    line.pieces.push_back({item, line.width, w});
    line.width += w;
  }

  bool Fits(const TextLine& line) const { return _maxWidth <= 0 || line.width <= _maxWidth + kSlack; }

  // Tries the word on the current line, then alone on a new line, and cuts it only if both fail.
  // With 10 px characters and a 50 px limit, "aaa bbb" would need 70 px, so "bbb" wraps and the
  // space is dropped.
  void FlushWord() {
    if (_word.empty()) return;
    // Spaces before the word stay unless the word opens a wrapped line.
    bool keepSpaces = _lineHasWord || _explicitStart;
    // Attempts are made on a copy, so one that is too wide leaves _line as it was.
    TextLine candidate = _line;
    if (keepSpaces)
      for (const RichItem& s : _spaces) Append(candidate, s);
    for (const RichItem& w : _word) Append(candidate, w);
    if (Fits(candidate)) {
      Accept(std::move(candidate));
      return;
    }
    if (_lineHasWord) {
      NewLine();
      candidate = {};
      for (const RichItem& w : _word) Append(candidate, w);
      if (Fits(candidate)) {
        Accept(std::move(candidate));
        return;
      }
      keepSpaces = false;
    }
    // The word alone is wider than the line: cut it where it overflows.
    if (keepSpaces)
      for (const RichItem& s : _spaces) Append(_line, s);
    for (const RichItem& w : _word) CutInto(w);
    // Set after the cutting, because NewLine resets it. The last fragment counts as a word, so the
    // next word keeps its spaces and may still wrap.
    _lineHasWord = true;
    _spaces.clear();
    _word.clear();
  }

  void CutInto(const RichItem& part) {
    if (part.kind == RichItem::Kind::Sprite) {
      TextLine candidate = _line;
      Append(candidate, part);
      if (!Fits(candidate) && _line.width > 0) {
        // The sprite itself stays whole, but the word it belongs to is now split over two lines,
        // which counts as a cut.
        _cut = true;
        NewLine();
        candidate = {};
        Append(candidate, part);
      }
      _line = std::move(candidate);
      return;
    }
    for (size_t i = 0; i < part.text.size();) {
      // Limited to the bytes that remain, for a sequence broken off at the end of the text.
      size_t n = std::min(CodepointLength(static_cast<unsigned char>(part.text[i])), part.text.size() - i);
      RichItem glyph = RichItem::Run(part.text.substr(i, n), part.color, part.bold);
      TextLine candidate = _line;
      Append(candidate, glyph);
      // The width test keeps a glyph wider than the limit from pushing an empty line ahead of
      // itself; it is placed on the empty line although it overflows.
      if (!Fits(candidate) && _line.width > 0) {
        _cut = true;
        NewLine();
        candidate = {};
        Append(candidate, glyph);
      }
      _line = std::move(candidate);
      i += n;
    }
  }

  void Accept(TextLine line) {
    _line = std::move(line);
    _lineHasWord = true;
    _spaces.clear();
    _word.clear();
  }

  // Leaves _word alone, unlike StartExplicitLine, because FlushWord is still placing that word
  // when it calls this.
  void NewLine() {
    _lines.push_back(std::move(_line));
    _line = {};
    _lineHasWord = false;
    _explicitStart = false;
    _spaces.clear();
  }

  void StartExplicitLine() {
    _line = {};
    _lineHasWord = false;
    _explicitStart = true;
    _spaces.clear();
    _word.clear();
  }

  // A line of nothing but spaces has no word to flush, so it ends with no pieces and width 0.
  void EndExplicitLine() {
    FlushWord();
    _lines.push_back(std::move(_line));  // trailing spaces are not part of it
  }

  int _size;
  float _maxWidth;
  TextMeasure& _measure;
  const SpriteAspect& _aspect;
  float _lineHeight;

  std::vector<TextLine> _lines;
  TextLine _line;
  bool _lineHasWord = false;
  bool _explicitStart = true;     // the line began at the text's start or at a break, not at a wrap
  std::vector<RichItem> _spaces;  // spaces waiting for the next word
  std::vector<RichItem> _word;    // the word being read: runs and sprites with no space between
  bool _cut = false;
};

}  // namespace

std::vector<TextLine> TextLayout::BreakLines(const std::vector<RichItem>& items, int pixelSize,
                                             float maxWidth, TextMeasure& measure, const SpriteAspect& aspect,
                                             bool* cutWords) {
  LineBreaker breaker(pixelSize, maxWidth, measure, aspect);
  std::vector<TextLine> lines = breaker.Run(items);
  if (cutWords) *cutWords = breaker.cutWords();
  return lines;
}

// Three lines of 20 px at spacing 1.5 give 20 + 2 × 30 = 80 px.
float TextLayout::BlockHeight(int lineCount, float lineHeight, float lineSpacing) {
  return lineCount <= 0 ? 0 : lineHeight + (lineCount - 1) * lineHeight * lineSpacing;
}

Vec2 TextLayout::LineOrigin(TextAnchor alignment, Vec2 rectSize, float lineWidth, float blockHeight,
                            int lineIndex, float lineHeight, float lineSpacing) {
  float x = (rectSize.x - lineWidth) * HorizontalFraction(alignment);
  float blockTop = blockHeight + (rectSize.y - blockHeight) * VerticalFraction(alignment);
  float top = blockTop - lineIndex * lineHeight * lineSpacing;
  return {x, top - lineHeight};
}

TextLayout TextLayout::Build(const std::vector<RichItem>& items, int pixelSize, Vec2 rectSize,
                             TextAnchor alignment, float lineSpacing, TextMeasure& measure,
                             const SpriteAspect& aspect) {
  TextLayout layout;
  layout.pixelSize = pixelSize;
  layout.lineHeight = measure.LineHeight(pixelSize);
  layout.lines = BreakLines(items, pixelSize, rectSize.x, measure, aspect, &layout.cutWords);
  int count = static_cast<int>(layout.lines.size());
  for (const TextLine& line : layout.lines) layout.size.x = std::max(layout.size.x, line.width);
  layout.size.y = BlockHeight(count, layout.lineHeight, lineSpacing);
  for (int i = 0; i < count; ++i) {
    const TextLine& line = layout.lines[i];
    Vec2 origin =
        LineOrigin(alignment, rectSize, line.width, layout.size.y, i, layout.lineHeight, lineSpacing);
    for (const TextPiece& piece : line.pieces)
      layout.placed.push_back({piece.item, {origin.x + piece.x, origin.y, piece.width, layout.lineHeight}});
  }
  return layout;
}

// Lines made by cutting a word can pass the width test, so the cut has to be checked separately.
bool TextLayout::Fits(Vec2 rectSize) const {
  return !cutWords && size.x <= rectSize.x + kSlack && size.y <= rectSize.y + kSlack;
}

// Binary search, one full Build per probe. It relies on smaller sizes fitting whenever a larger
// one does. For 10..40, a failure at 40 leaves 10..39 and the next probe is 24.
int TextLayout::BestFitSize(const std::vector<RichItem>& items, int minSize, int maxSize, Vec2 rectSize,
                            float lineSpacing, TextMeasure& measure, const SpriteAspect& aspect) {
  minSize = std::max(1, minSize);
  maxSize = std::max(minSize, maxSize);
  auto fits = [&](int size) {
    // The anchor moves lines but changes neither the block's size nor the cuts, so any value
    // serves here.
    return Build(items, size, rectSize, TextAnchor::UpperLeft, lineSpacing, measure, aspect).Fits(rectSize);
  };
  if (fits(maxSize)) return maxSize;  // the usual case: the label fits at its own size
  int best = minSize, lo = minSize, hi = maxSize - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace engine
