// The label tag parser against the texts the game writes and the mistakes data can hold: styled
// runs, inline sprites and breaks come out right, anything else stays visible as literal text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/ui/RichText.h"

namespace engine::test {
namespace {

// One line per item: [text] with #RRGGBBAA when not white and "b" when bold, {N} for sprite N, / for a break.
std::string Describe(const std::vector<RichItem>& items) {
  std::string out;
  for (const RichItem& item : items) {
    switch (item.kind) {
      case RichItem::Kind::LineBreak: out += "/"; break;
      case RichItem::Kind::Sprite: out += "{" + std::to_string(item.sprite) + "}"; break;
      case RichItem::Kind::Run: {
        out += "[" + item.text;
        if (!(item.color == Color::White())) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "|#%02x%02x%02x%02x", Color::ToByte(item.color.r),
                        Color::ToByte(item.color.g), Color::ToByte(item.color.b),
                        Color::ToByte(item.color.a));
          out += hex;
        }
        if (item.bold) out += "|b";
        out += "]";
        break;
      }
    }
  }
  return out;
}

struct Case {
  const char* text;
  const char* items;
};

TEST(RichText, ParsesTheGamesTagsAndShowsEverythingElseLiterally) {
  const Case cases[] = {
      // what the game writes
      {"Level 12", "[Level 12]"},
      {"+25 <sprite=0>", "[+25 ]{0}"},
      {"<sprite=1>  +50 <sprite=0>", "{1}[  +50 ]{0}"},
      {"<color=red>Draw</color> UP", "[Draw|#ff0000ff][ UP]"},
      {"<color=#ababab>REPLAY</color>", "[REPLAY|#abababff]"},
      {"<color=#FF000080>half</color>", "[half|#ff000080]"},
      {"LOSE due to <b><color=red>EMPTY ROPE</color></b>", "[LOSE due to ][EMPTY ROPE|#ff0000ff|b]"},
      // nesting restores the outer style; adjacent runs of one style merge
      {"<color=red>a<color=blue>b</color>c</color>d", "[a|#ff0000ff][b|#0000ffff][c|#ff0000ff][d]"},
      {"<b>a<b>b</b>c</b>d", "[abc|b][d]"},
      {"<color=red>a</color><color=red>b</color>", "[ab|#ff0000ff]"},
      {"<b>to the end", "[to the end|b]"},
      // names ignore case, values may be quoted
      {"<COLOR=\"Red\">x</Color><B>y</B>", "[x|#ff0000ff][y|b]"},
      {"<sprite='3'>", "{3}"},
      // line breaks: the character, the two-character escape, Windows ends
      {"a\nb", "[a]/[b]"},
      {"a\\nb", "[a]/[b]"},
      {"a\r\nb\n\nc", "[a]/[b]//[c]"},
      {"back\\slash", "[back\\slash]"},
      // unknown or malformed tags stay as text
      {"<i>x</i>", "[<i>x</i>]"},
      {"<color=notacolour>x</color>", "[<color=notacolour>x</color>]"},
      {"<color=#12345>x", "[<color=#12345>x]"},
      {"<color>x", "[<color>x]"},
      {"<sprite=x><sprite=-1><sprite=><sprite=99999999999>",
       "[<sprite=x><sprite=-1><sprite=><sprite=99999999999>]"},
      {"<b=1>x", "[<b=1>x]"},
      {"</b>x</color>", "[</b>x</color>]"},
      {"a < b", "[a < b]"},
      {"3 <b", "[3 <b]"},
      {"x <<b>y</b>", "[x <][y|b]"},
      {"<>", "[<>]"},
      // nothing, and UTF-8 passing through
      {"", ""},
      {"<b></b>", ""},
      {"Ünï ✓ <sprite=2>", "[Ünï ✓ ]{2}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.text)), c.items) << "text: " << c.text;
}

}  // namespace
}  // namespace engine::test
