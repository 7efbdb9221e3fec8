// Named easing curves: each maps the share of a tween's time that has passed (0..1) to the share of
// the way its value has gone (0 at the start, 1 at the end, beyond 1 or below 0 where a curve
// overshoots). Scene data writes an ease by its name, "OutBounce".
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/FieldTraits.h"

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InBounce,
  OutBounce,
  OutElastic,
};

// The ease of tweens for which the game names none (sequences themselves run linearly).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve at `t`; t is clamped to 0..1 and every curve gives exactly 0 at 0 and exactly 1 at 1.
float EaseValue(Ease ease, float t);

std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);  // exact names, as EaseName writes them

template <>
struct FieldTraits<Ease> {
  static FieldMaker<Ease> Parse(const nlohmann::json& j, LoadContext&);  // throws FieldError
};

}  // namespace engine
