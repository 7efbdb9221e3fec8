// Where a label's lines sit inside its rect: one of nine places, written in scene data by name
// ("UpperLeft" … "LowerRight").
#pragma once

#include "engine/core/FieldTraits.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 left, 0.5 centre, 1 right: where free horizontal space goes.
constexpr float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 bottom, 0.5 middle, 1 top: where the block of lines sits vertically.
constexpr float VerticalFraction(TextAnchor a) { return 1 - static_cast<int>(a) / 3 * 0.5f; }

const char* TextAnchorName(TextAnchor a);

template <>
struct FieldTraits<TextAnchor> {
  static FieldMaker<TextAnchor> Parse(const nlohmann::json& j, LoadContext&);
};

}  // namespace engine
