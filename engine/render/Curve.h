// A piecewise-linear curve over 0..1 (a line's width along its length): keys joined by straight
// pieces, held flat outside them. No keys means "not set"; the owner falls back to its own rule.
#pragma once

#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  bool operator==(const CurveKey&) const = default;
};

// In data: 0.2 (flat) | [[0, 0.2], [1, 0.05]] (time, value pairs)
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);  // sorted by time here
  static Curve Constant(float value) { return Curve({{0, value}}); }

  bool empty() const { return _keys.empty(); }
  float Evaluate(float time) const;  // 0 when empty
  const std::vector<CurveKey>& keys() const { return _keys; }

 private:
  std::vector<CurveKey> _keys;
};

template <>
struct FieldTraits<Curve> {
  static FieldMaker<Curve> Parse(const nlohmann::json& j, LoadContext&);
};

}  // namespace engine
