// The rich tags a label understands: <color=…>…</color>, <b>…</b>, <sprite=N> and line breaks. The
// parser turns a label's text into styled runs, inline icons and breaks; it never throws, and a
// tag it does not know (or one written wrong) is shown as the literal text it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

//   "+25 <sprite=0>"                 → run "+25 ", sprite 0
//   "<b><color=#e00b84>Skin</color></b>\nnew" → bold magenta run "Skin", break, run "new"
// Colour values are what Color::Parse reads ("#RRGGBB", "#RRGGBBAA", a name), optionally quoted;
// colour tags nest, so a closing tag restores the outer colour. Tag names ignore case. A line break
// is a newline character or the two characters backslash and n (as labels authored in data often
// carry them). A closing tag with nothing open is shown as text, so a typo stays visible.
struct RichItem {
  enum class Kind { Run, Sprite, LineBreak };

  Kind kind = Kind::Run;
  std::string text;              // Run: UTF-8, never empty
  Color color = Color::White();  // Run: from the innermost open colour tag
  bool bold = false;             // Run
  int sprite = -1;               // Sprite: index in the label's sprite sheet

  static RichItem Run(std::string text, Color color = Color::White(), bool bold = false) {
    return {Kind::Run, std::move(text), color, bold, -1};
  }
  static RichItem Sprite(int index) { return {Kind::Sprite, {}, Color::White(), false, index}; }
  static RichItem LineBreak() { return {Kind::LineBreak, {}, Color::White(), false, -1}; }
  bool operator==(const RichItem&) const = default;
};

class RichText {
 public:
  // Neighbouring runs of the same style come out as one run.
  static std::vector<RichItem> Parse(std::string_view text);
};

}  // namespace engine
