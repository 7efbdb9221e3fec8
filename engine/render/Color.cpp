// Colour parsing for data (hex forms, names, channel lists) and byte conversion.
#include "engine/render/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

// Returns the value 0 to 15, or -1 for any other character; 'c' gives 2 + 10 = 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The names data may use; the same set the log's colour tags know, plus "clear" (transparent).
constexpr std::array<std::pair<std::string_view, Color>, 14> kNames = {{
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"clear", {0, 0, 0, 0}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.5f, 0, 1}},
    {"brown", {0.6f, 0.4f, 0.2f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
}};

}  // namespace

// Returns nothing for malformed text instead of throwing, which leaves the error message to the
// caller. "#FF8000" gives the bytes 255, 128, 0 and the default alpha 255.
std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Six digits fill only the first three bytes, so alpha stays opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  std::string lower(text);
  // Names match in any letter case. The unsigned char matters: std::tolower is undefined for
  // negative values, which a plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (auto& [name, color] : kNames)
    if (name == lower) return color;
  return std::nullopt;
}

// Clamping t keeps the result between the two colours. Alpha is blended too: from 1 to 0 at t =
// 0.25 gives 0.75.
Color Color::Lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Accepts a string or an array of three or four numbers; everything else throws a FieldError.
Color FieldTraits<Color>::Value(const nlohmann::json& j) {
  if (j.is_string()) {
    auto c = Color::Parse(j.get<std::string>());
    if (!c)
      throw FieldError("'" + j.get<std::string>() +
                       "' is not a colour (\"#RRGGBB\", \"#RRGGBBAA\" or a name)");
    return *c;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // A list of three leaves the fourth channel at 1, so the colour is opaque.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) throw FieldError("colour channels must be numbers 0..1");
      double x = j[i].get<double>();
      // Written as a negated range so that NaN, which fails every comparison, is refused as well.
      if (!(x >= 0 && x <= 1)) throw FieldError("colour channel " + std::to_string(x) + " is outside 0..1");
      v[i] = static_cast<float>(x);
    }
    return {v[0], v[1], v[2], v[3]};
  }
  throw FieldError("expected a colour (\"#RRGGBB\", a name or [r, g, b, a]), got " + JsonKind(j));
}

}  // namespace engine
