// An RGBA colour with float channels 0..1, as scene data writes it: "#RRGGBB", "#RRGGBBAA", a name
// ("red", "clear", …) or a list [r, g, b] / [r, g, b, a] of numbers 0..1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/FieldTraits.h"

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#RRGGBB", "#RRGGBBAA" or a colour name; nothing when the text is neither.
  static std::optional<Color> Parse(std::string_view text);

  static Color Lerp(Color a, Color b, float t);  // t clamped to 0..1
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;

  // Channel as a byte, rounded and clamped (0..255).
  // 0..1 to 0..255, rounded to the nearest (halves up); NaN gives 0. Inline and without lround:
  // every vertex of every frame goes through it.
  static uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    const float x = channel * 255.0f;
    const int whole = static_cast<int>(x);
    return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));  // x - whole is exact
  }
};

template <>
struct FieldTraits<Color> {
  static Color Value(const nlohmann::json& j);  // throws FieldError
  static FieldMaker<Color> Parse(const nlohmann::json& j, LoadContext&) { return Constant(Value(j)); }
};

}  // namespace engine
