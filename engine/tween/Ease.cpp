// The easing curves as Robert Penner's equations (the forms common engines use), with the
// constants of their usual definitions.
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the "back" overshoot: about 10 % past the end

// Four parabolas of the same steepness. As n is d squared, the first reaches exactly 1 at t = 1/d.
// Each later one is shifted to dip in the middle of its stretch: the second falls to 0.75 at 1.5/d
// and is back at 1 at 2/d, since n * (0.5/d)^2 = 0.25. The last two dip to 0.9375 and 0.984375.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Names are looked up here in both directions. An ease without a row cannot be parsed, and
// EaseName calls it "Linear"; a new one also needs its case in EaseValue.
constexpr std::array<std::pair<Ease, std::string_view>, 15> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::OutElastic, "OutElastic"},
}};

}  // namespace

float EaseValue(Ease ease, float t) {
  // Comparisons with NaN are false, so the negated test catches it where t <= 0 would let it
  // through.
  if (!(t > 0)) return 0;  // also NaN
  // The ends are answered before the formulas because those can miss them: OutElastic at 1 would
  // give about 1.0005.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // Both halves meet at 0.5: 2 * 0.25 on the left, 1 - 1 / 2 on the right. InOutCubic joins the
    // same way.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    // Here s runs from -1 to 0. At t = 0.5 the result is 1 - 0.338 + 0.425, about 1.09, so the
    // value passes its end before settling on it.
    case Ease::OutBack: {
      float s = t - 1;
      return 1 + (kBack + 1) * s * s * s + kBack * s * s;
    }
    // The bounce turned round in both time and value, so the small hops come first.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

std::string_view EaseName(Ease ease) {
  for (auto& [e, name] : kNames)
    if (e == ease) return name;
  return "Linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (auto& [e, n] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

// Matching is exact, so "outbounce" is refused with a FieldError, as is a value that is not a
// string.
FieldMaker<Ease> FieldTraits<Ease>::Parse(const nlohmann::json& j, LoadContext&) {
  if (!j.is_string()) throw FieldError("expected the name of an ease, got " + JsonKind(j));
  auto ease = ParseEase(j.get<std::string>());
  if (!ease) throw FieldError("unknown ease \"" + j.get<std::string>() + "\"");
  return Constant(*ease);
}

}  // namespace engine
