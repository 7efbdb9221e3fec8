// Rich-tag parsing for labels: a single left-to-right pass with a colour stack and a bold depth.
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {
namespace {

// Turns a label's text into runs, sprites and breaks. Run looks at the character at its position:
// plain stretches go to Text, and a '<' goes to Tag, which finds the closing '>' and has Apply
// change the style state or add a sprite. When Apply returns false, Tag passes the whole tag to
// Text as literal characters. Text reads the colour stack and bold depth at the moment it adds
// characters, so a tag affects just what follows it.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The size check stops a lone quote from counting as both ends; "red' with unlike quotes stays
  // as written.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::optional<int> SpriteIndex(std::string_view v) {
  v = Unquote(v);
  // from_chars alone would accept a leading minus, so anything but digits is refused first.
  if (v.empty() || !std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  int index = 0;
  auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), index);
  // Digits too large for an int, such as 99999999999, end here as no index.
  if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return index;
}

class Parser {
 public:
  std::vector<RichItem> Run(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == '\n') {
        Break();
        ++i;
      } else if (c == '\r') {
        ++i;  // "\r\n" breaks once
      } else if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
        Break();
        i += 2;
      } else if (c == '<') {
        i = Tag(s, i);
      } else {
        // Searching from i + 1 takes a backslash with no 'n' after it as text and keeps the loop
        // moving forward.
        size_t next = s.find_first_of("\n\r\\<", i + 1);
        if (next == std::string_view::npos) next = s.size();
        Text(s.substr(i, next - i));
        i = next;
      }
    }
    return std::move(_items);
  }

 private:
  // Handles the tag opening at `open`; returns where reading goes on.
  size_t Tag(std::string_view s, size_t open) {
    size_t close = s.find_first_of("<>", open + 1);
    if (close == std::string_view::npos || s[close] == '<') {
      // No end to this tag before the next one starts: the '<' is plain text.
      Text(s.substr(open, 1));
      return open + 1;
    }
    std::string_view inside = s.substr(open + 1, close - open - 1);
    if (!Apply(inside)) Text(s.substr(open, close + 1 - open));
    return close + 1;
  }

  bool Apply(std::string_view inside) {
    size_t eq = inside.find('=');
    bool hasValue = eq != std::string_view::npos;
    // Without '=', eq is npos and the whole tag is the name. Spaces are not trimmed, so "< b>"
    // stays text.
    std::string name = Lower(inside.substr(0, eq));
    std::string_view value = hasValue ? inside.substr(eq + 1) : std::string_view();
    if (name == "b" && !hasValue) {
      ++_bold;
    } else if (name == "/b" && !hasValue) {
      // A negative depth would make the next <b> only return to 0, leaving its text plain.
      if (_bold == 0) return false;
      --_bold;
    } else if (name == "color" && hasValue) {
      auto color = Color::Parse(Unquote(value));
      if (!color) return false;
      _colors.push_back(*color);
    } else if (name == "/color" && !hasValue) {
      if (_colors.empty()) return false;
      _colors.pop_back();
    } else if (name == "sprite" && hasValue) {
      auto index = SpriteIndex(value);
      if (!index) return false;
      _items.push_back(RichItem::Sprite(*index));
    } else {
      return false;
    }
    return true;
  }

  void Text(std::string_view t) {
    if (t.empty()) return;
    Color color = _colors.empty() ? Color::White() : _colors.back();
    bool bold = _bold > 0;
    // Literal pieces join their neighbours here: "a<zzz>b" arrives in three calls and leaves as
    // one run.
    if (!_items.empty()) {
      RichItem& last = _items.back();
      if (last.kind == RichItem::Kind::Run && last.color == color && last.bold == bold) {
        last.text += t;
        return;
      }
    }
    _items.push_back(RichItem::Run(std::string(t), color, bold));
  }

  void Break() { _items.push_back(RichItem::LineBreak()); }

  std::vector<RichItem> _items;
  std::vector<Color> _colors;
  int _bold = 0;
};

}  // namespace

std::vector<RichItem> RichText::Parse(std::string_view text) { return Parser().Run(text); }

}  // namespace engine
