// Evaluating width curves and reading them from data.
#include "engine/render/Curve.h"

#include <algorithm>
#include <string>

namespace engine {

// Interpolates a value between keys ordered by time, and reads such curves from JSON. The
// constructor sorts the keys, and Evaluate depends on that order when it takes the first key at or
// after the given time. The sort is stable, so keys with equal times keep their given order.
Curve::Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
  std::stable_sort(_keys.begin(), _keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (time <= _keys.front().time) return _keys.front().value;
  for (size_t i = 1; i < _keys.size(); ++i) {
    const CurveKey& a = _keys[i - 1];
    const CurveKey& b = _keys[i];
    // Keys [0, 0.2] and [1, 0.05] at time 0.5 give 0.2 - 0.15 × 0.5 = 0.125. Keys sharing a time
    // make a step: the first counts at that exact time, the last just after it.
    if (time <= b.time) {
      float span = b.time - a.time;
      return span <= 0 ? b.value : a.value + (b.value - a.value) * (time - a.time) / span;
    }
  }
  return _keys.back().value;
}

FieldMaker<Curve> FieldTraits<Curve>::Parse(const nlohmann::json& j, LoadContext&) {
  if (j.is_number()) return engine::Constant(Curve::Constant(j.get<float>()));
  if (!j.is_array())
    throw FieldError("expected a number or a list of [time, value] pairs, got " + JsonKind(j));
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& k = j[i];
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
      throw FieldError("curve key " + std::to_string(i) + ": expected [time, value]");
    keys.push_back({k[0].get<float>(), k[1].get<float>()});
  }
  // An empty list passes the checks and gives a curve without keys.
  return engine::Constant(Curve(std::move(keys)));
}

}  // namespace engine
