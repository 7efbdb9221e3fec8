// Float screen coordinates to whole pixels, saturated. A shape may come out of the data, a transform
// or a camera a billion pixels wide; converting that to int is undefined, so it is held at a limit
// far past any screen instead. NaN reads as the low limit (callers skip non-finite shapes first).
#pragma once

#include <cmath>

namespace engine {

// 16.7 million pixels, 2000 times the widest picture we draw: boxes built from two such values and a
// margin still fit an int.
constexpr int kPixelLimit = 1 << 24;

inline int SaturatedPixel(float whole) {
  constexpr float limit = static_cast<float>(kPixelLimit);
  if (whole >= limit) return kPixelLimit;
  if (whole > -limit) return static_cast<int>(whole);
  return -kPixelLimit;
}

inline int FloorPixel(float v) { return SaturatedPixel(std::floor(v)); }
inline int CeilPixel(float v) { return SaturatedPixel(std::ceil(v)); }

}  // namespace engine
