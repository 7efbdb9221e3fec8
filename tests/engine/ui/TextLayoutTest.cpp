// Label layout without a window: line breaking, where lines sit for each anchor, the best-fit
// size, and the label's cached layout, all over a font of fixed widths so every figure is exact.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::test {
namespace {

// Every codepoint is half the pixel size wide (bold: 0.6), a line is 1.2 sizes high.
class FixedMeasure : public TextMeasure {
 public:
  float Width(std::string_view s, int size, bool bold) override {
    ++calls;
    int codepoints = 0;
    for (unsigned char c : s) codepoints += (c & 0xC0) != 0x80;
    return codepoints * size * (bold ? 0.6f : 0.5f);
  }
  float LineHeight(int size) override { return size * 1.2f; }
  int calls = 0;
};

// Sprite 0 is square, sprite 1 twice as wide as high; no others.
std::optional<float> Aspect(int sprite) {
  if (sprite == 0) return 1.0f;
  if (sprite == 1) return 2.0f;
  return std::nullopt;
}

// Lines joined by "|", sprites as "@N".
std::string Describe(const std::vector<TextLine>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "|";
    for (const TextPiece& p : lines[i].pieces)
      out += p.item.kind == RichItem::Kind::Sprite ? "@" + std::to_string(p.item.sprite) : p.item.text;
  }
  return out;
}

TEST(TextLayout, BreaksLinesAtSpacesAndCutsOnlyWordsWiderThanTheRect) {
  struct Case {
    const char* text;
    float maxWidth;  // px; at size 10 a character is 5 px
    const char* lines;
    bool cut;
  };
  const Case cases[] = {
      {"Level 12", 100, "Level 12", false},
      {"Level 12", 30, "Level|12", false},
      {"one two three", 40, "one two|three", false},
      {"word   next", 20, "word|next", false},   // the spaces at a wrap go
      {"  indented", 100, "  indented", false},  // leading spaces of a line stay
      {"a\n  b", 100, "a|  b", false},
      {"trailing   \nx", 100, "trailing|x", false},
      {"a\n\nb", 100, "a||b", false},
      {"abcdefghij", 25, "abcde|fghij", true},
      {"ab abcdefghij", 25, "ab|abcde|fghij", true},
      {"+25 <sprite=0>", 30, "+25|@0", false},  // "+25 " 20 px and a 12 px icon: 32 px
      {"+25 <sprite=0>", 32, "+25 @0", false},
      {"<sprite=1>x", 20, "@1|x", true},                       // 24 + 5 px, nothing to break at
      {"<color=red>Le</color>vel up", 25, "Level|up", false},  // a word across runs stays whole
      {"a b c", 0, "a b c", false},                            // no width: no wrapping
      {"", 100, "", false},
  };
  FixedMeasure m;
  for (const Case& c : cases) {
    bool cut = !c.cut;
    auto lines = TextLayout::BreakLines(RichText::Parse(c.text), 10, c.maxWidth, m, Aspect, &cut);
    EXPECT_EQ(Describe(lines), c.lines) << c.text << " in " << c.maxWidth;
    EXPECT_EQ(cut, c.cut) << c.text << " in " << c.maxWidth;
  }
}

TEST(TextLayout, PiecesArePlacedByTheirOwnWeightAndMissingSpritesTakeNoRoom) {
  FixedMeasure m;
  auto lines = TextLayout::BreakLines(RichText::Parse("<b>ab</b>cd<sprite=7>e<sprite=1>"), 10, 0, m, Aspect);
  ASSERT_EQ(lines.size(), 1u);
  const auto& p = lines[0].pieces;
  ASSERT_EQ(p.size(), 5u);
  EXPECT_FLOAT_EQ(p[0].width, 12);  // bold
  EXPECT_FLOAT_EQ(p[1].x, 12);
  EXPECT_FLOAT_EQ(p[1].width, 10);
  EXPECT_FLOAT_EQ(p[2].width, 0);  // sprite 7 does not exist
  EXPECT_FLOAT_EQ(p[3].x, 22);
  EXPECT_FLOAT_EQ(p[4].x, 27);
  EXPECT_FLOAT_EQ(p[4].width, 24);  // two line heights wide
  EXPECT_FLOAT_EQ(lines[0].width, 51);
}

TEST(TextLayout, EachAnchorPutsTheBlockInItsPlace) {
  struct Case {
    TextAnchor anchor;
    Vec2 origin;
  };
  // A 40 × 20 px line in a 100 × 50 px rect.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0, 30}},     {TextAnchor::UpperCenter, {30, 30}},
      {TextAnchor::UpperRight, {60, 30}},   {TextAnchor::MiddleLeft, {0, 15}},
      {TextAnchor::MiddleCenter, {30, 15}}, {TextAnchor::MiddleRight, {60, 15}},
      {TextAnchor::LowerLeft, {0, 0}},      {TextAnchor::LowerCenter, {30, 0}},
      {TextAnchor::LowerRight, {60, 0}},
  };
  for (const Case& c : cases) {
    Vec2 o = TextLayout::LineOrigin(c.anchor, {100, 50}, 40, 20, 0, 20, 1);
    EXPECT_FLOAT_EQ(o.x, c.origin.x) << TextAnchorName(c.anchor);
    EXPECT_FLOAT_EQ(o.y, c.origin.y) << TextAnchorName(c.anchor);
  }
}

TEST(TextLayout, LinesStackByTheLineSpacingAndCentreEachOnItsOwn) {
  FixedMeasure m;
  struct Case {
    float spacing;
    float blockHeight, firstY, secondY;
  };
  // Size 10: lines 12 px high, in a 100 × 100 rect, centred.
  const Case cases[] = {{1, 24, 50, 38}, {1.5f, 30, 53, 35}, {0.5f, 18, 47, 41}};
  for (const Case& c : cases) {
    TextLayout l = TextLayout::Build(RichText::Parse("ab\nabcd"), 10, {100, 100}, TextAnchor::MiddleCenter,
                                     c.spacing, m, Aspect);
    ASSERT_EQ(l.placed.size(), 2u);
    EXPECT_FLOAT_EQ(l.size.y, c.blockHeight) << c.spacing;
    EXPECT_FLOAT_EQ(l.placed[0].box.y, c.firstY) << c.spacing;
    EXPECT_FLOAT_EQ(l.placed[1].box.y, c.secondY) << c.spacing;
    EXPECT_FLOAT_EQ(l.placed[0].box.x, 45) << c.spacing;  // 10 px wide
    EXPECT_FLOAT_EQ(l.placed[1].box.x, 40) << c.spacing;  // 20 px wide
    EXPECT_FLOAT_EQ(l.placed[0].box.height, 12);
  }
}

TEST(TextLayout, BestFitIsTheLargestSizeThatFitsWithoutCuttingAWord) {
  struct Case {
    const char* text;
    Vec2 rect;
    int minSize, maxSize;
    float spacing;
    int expected;
  };
  const Case cases[] = {
      {"Level 12", {1000, 200}, 10, 60, 1, 60},    // fits as it is
      {"Level 12", {200, 80}, 10, 60, 1, 50},      // one line of 8 characters: 8 × 0.5 × 50 = 200
      {"Level 12", {200, 200}, 10, 60, 1, 60},     // room for two lines: wraps instead of shrinking
      {"abcdefghij", {100, 1000}, 10, 60, 1, 20},  // height to spare, but the word must not be cut
      {"a\nb\nc", {1000, 100}, 10, 60, 1, 27},     // 3 × 1.2 × 27 = 97.2
      {"a\nb\nc", {1000, 100}, 10, 60, 0.5f, 41},  // 1.2 × 41 × (1 + 2 × 0.5) = 98.4
      {"abc", {1, 1}, 10, 60, 1, 10},              // nothing fits: the smallest size
      {"abc", {1, 1}, 70, 60, 1, 70},              // a minimum above the maximum wins
  };
  FixedMeasure m;
  for (const Case& c : cases)
    EXPECT_EQ(
        TextLayout::BestFitSize(RichText::Parse(c.text), c.minSize, c.maxSize, c.rect, c.spacing, m, Aspect),
        c.expected)
        << c.text << " in " << c.rect.x << " x " << c.rect.y;
}

class TextLabelLayout : public ::testing::Test {
 protected:
  void SetUp() override { label = world.CreateGameObject("Label")->AddComponent<Text>(); }
  World world;
  Text* label = nullptr;
  FixedMeasure measure;
};

TEST_F(TextLabelLayout, FontSizeIsInCanvasUnitsAndBestFitStopsAtItsFloor) {
  label->text = "Level 12";
  label->bestFit = false;
  EXPECT_EQ(label->LayoutFor(measure, {1000, 1000}, 0.5f).pixelSize, 30);  // 60 canvas units at 0.5 px each
  EXPECT_EQ(label->LayoutFor(measure, {10, 10}, 0.5f).pixelSize, 30);      // overflows rather than shrink
  label->bestFit = true;
  EXPECT_EQ(label->LayoutFor(measure, {100, 40}, 0.5f).pixelSize, 25);  // one 100 px line: 8 × 0.5 × 25
  EXPECT_EQ(label->LayoutFor(measure, {1, 1}, 0.5f).pixelSize, 5);      // Text::kMinFitSize canvas units
}

TEST_F(TextLabelLayout, TheLayoutIsKeptUntilSomethingItDependsOnChanges) {
  label->text = "+25 <sprite=0>";
  const TextLayout& first = label->LayoutFor(measure, {400, 100}, 1);
  int calls = measure.calls;
  label->LayoutFor(measure, {400, 100}, 1);
  EXPECT_EQ(measure.calls, calls);  // nothing measured again
  ASSERT_EQ(first.placed.size(), 2u);
  EXPECT_FLOAT_EQ(first.placed[1].box.width, 0);  // no sprite sheet: the icon takes no room

  label->text = "+50";
  EXPECT_EQ(label->LayoutFor(measure, {400, 100}, 1).placed[0].item.text, "+50");
  label->alignment = TextAnchor::UpperLeft;
  EXPECT_FLOAT_EQ(label->LayoutFor(measure, {400, 100}, 1).placed[0].box.x, 0);
  label->fontSize = 40;
  EXPECT_EQ(label->LayoutFor(measure, {400, 100}, 1).pixelSize, 40);
  EXPECT_EQ(label->LayoutFor(measure, {400, 100}, 2).pixelSize, 80);

  auto sheet = std::make_shared<SpriteSheet>();
  sheet->sprites.push_back({"coin", {50, 100}, {}});
  label->spriteSheet = {sheet, "icons.json"};
  label->text = "+25 <sprite=0>";
  EXPECT_FLOAT_EQ(label->LayoutFor(measure, {400, 100}, 1).placed[1].box.width, 24);  // half of 48 px high
}

}  // namespace
}  // namespace engine::test
