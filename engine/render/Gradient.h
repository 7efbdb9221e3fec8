// A colour gradient over 0..1 (a line's length from start to end): colour keys blended linearly,
// held flat before the first key and after the last. No keys reads as white.
#pragma once

#include <vector>

#include "engine/render/Color.h"

namespace engine {

struct GradientKey {
  float time = 0;  // 0..1
  Color color;
  bool operator==(const GradientKey&) const = default;
};

// In data: "#ff0000" (one colour) | ["#ff0000", "#0000ff"] (evenly spaced)
//          | [ { "time": 0, "color": "#ff0000" }, { "time": 1, "color": "blue" } ]
class Gradient {
 public:
  Gradient() = default;
  explicit Gradient(std::vector<GradientKey> keys);  // sorted by time here
  static Gradient Solid(Color c) { return Gradient({{0, c}}); }
  static Gradient TwoColor(Color start, Color end) { return Gradient({{0, start}, {1, end}}); }

  Color Evaluate(float time) const;
  const std::vector<GradientKey>& keys() const { return _keys; }
  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientKey> _keys;
};

template <>
struct FieldTraits<Gradient> {
  static Gradient Value(const nlohmann::json& j);
  static FieldMaker<Gradient> Parse(const nlohmann::json& j, LoadContext&) { return Constant(Value(j)); }
};

}  // namespace engine
