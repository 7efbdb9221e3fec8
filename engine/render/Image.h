// A picture in memory: RGBA bytes, rows from the top down (as screens and PNG files store them).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  // The pixel at column x, row y counted from the top.
  Color At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
  }
  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
