// Named layers (0..15, the physics filter is 16 bits wide). The engine names the built-in ones;
// a game names its own with SetName before loading data that uses them.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 16;
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);      // "" when unnamed
  static void SetName(int layer, std::string name);
  static int Mask(std::string_view name) { int l = NameToLayer(name); return l < 0 ? 0 : 1 << l; }
};

}  // namespace engine
