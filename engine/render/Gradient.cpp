// Evaluating colour gradients and reading them from data.
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

// Blends between colour keys ordered by time, and reads gradients from JSON. The constructor sorts
// the keys stably, and Evaluate walks them in that order to find the pair around the given time.
// The JSON reader builds the keys from one colour, a list of colours or key objects, with each
// colour going through the Color reader.
Gradient::Gradient(std::vector<GradientKey> keys) : _keys(std::move(keys)) {
  std::stable_sort(_keys.begin(), _keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  if (_keys.empty()) return Color::White();
  if (time <= _keys.front().time) return _keys.front().color;
  for (size_t i = 1; i < _keys.size(); ++i) {
    const GradientKey& a = _keys[i - 1];
    const GradientKey& b = _keys[i];
    // When two keys share a time, the first gives the colour at exactly that time and the last
    // starts the next blend, which makes a hard edge.
    if (time <= b.time) {
      float span = b.time - a.time;
      return span <= 0 ? b.color : Color::Lerp(a.color, b.color, (time - a.time) / span);
    }
  }
  return _keys.back().color;
}

Gradient FieldTraits<Gradient>::Value(const nlohmann::json& j) {
  if (j.is_string()) return Gradient::Solid(FieldTraits<Color>::Value(j));
  // An empty list is an error here, whereas the curve reader accepts one.
  if (!j.is_array() || j.empty())
    throw FieldError("expected a gradient (a colour or a list of colours or keys), got " + JsonKind(j));
  std::vector<GradientKey> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& item = j[i];
    try {
      if (item.is_object()) {
        if (!item.contains("time") || !item["time"].is_number())
          throw FieldError("a key needs a \"time\" 0..1");
        if (!item.contains("color")) throw FieldError("a key needs a \"color\"");
        float t = item["time"].get<float>();
        if (!(t >= 0 && t <= 1)) throw FieldError("key time is outside 0..1");
        keys.push_back({t, FieldTraits<Color>::Value(item["color"])});
      } else {
        // A bare colour takes its time from its place in the whole list, key objects included:
        // three entries sit at 0, 0.5 and 1. A single entry gets 0, as the division would be 0 /
        // 0.
        float t = j.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(j.size() - 1);
        keys.push_back({t, FieldTraits<Color>::Value(item)});
      }
    } catch (const FieldError& e) {
      // The index counts from zero in the order of the data, because sorting happens only after
      // the loop.
      throw FieldError("gradient key " + std::to_string(i) + ": " + e.what());
    }
  }
  return Gradient(std::move(keys));
}

}  // namespace engine
