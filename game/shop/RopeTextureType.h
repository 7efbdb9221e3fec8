// How a rope skin changes the drawn line: its own colour gradient over the shop's default materials,
// or its own materials under the shop's default gradient.
#pragma once

#include <cstdint>

enum class RopeTextureType : int32_t {
  color = 0,     // the entry's gradient, the shop's default materials, one texture repeat per segment
  material = 1,  // the entry's materials, the shop's default gradient, the texture tiled along the line
};
