// libFuzzer target: arbitrary bytes as the command line's --stroke text. Parsing either fails with
// std::invalid_argument or gives at least one point, each finite and within the stroke bound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "src/GameSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::Vec2> points;
  try {
    points = lasso::ParseStroke(text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  if (points.empty()) {
    std::fprintf(stderr, "stroke: parsed to no points without an error\n");
    std::abort();
  }
  for (const engine::Vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > lasso::kStrokeBound ||
        std::fabs(p.y) > lasso::kStrokeBound) {
      std::fprintf(stderr, "stroke: point (%g, %g) outside ±%g\n", p.x, p.y, lasso::kStrokeBound);
      std::abort();
    }
  }
  return 0;
}
