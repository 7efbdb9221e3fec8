// Named layers (0..15, the physics filter is 16 bits wide). The engine names the built-in ones;
// a game names its own with SetName before loading data that uses them.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 16;
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);      // "" when unnamed
  static void SetName(int layer, std::string name);
  static int Mask(std::string_view name) { int l = NameToLayer(name); return l < 0 ? 0 : 1 << l; }
};

// A set of layers, one bit each. Data writes it as a list of layer names (["Obj", "Wall"]) or a number.
struct LayerMask {
  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }
  bool Contains(int layer) const { return layer >= 0 && layer < Layers::kCount && (value >> layer) & 1; }
};

template <>
struct FieldTraits<LayerMask> {
  static FieldMaker<LayerMask> Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) return Constant(LayerMask(FieldTraits<int>::Parse(j, ctx)(BuildContext{})));
    if (!j.is_array()) throw FieldError("expected a list of layer names, got " + JsonKind(j));
    LayerMask mask;
    for (auto& name : j) {
      if (!name.is_string()) throw FieldError("expected layer names, got " + JsonKind(name));
      int layer = Layers::NameToLayer(name.get<std::string>());
      if (layer < 0) throw FieldError("unknown layer \"" + name.get<std::string>() + "\"");
      mask.value |= 1 << layer;
    }
    return Constant(mask);
  }
};

}  // namespace engine
