/*
 * Translates between layer numbers and names through one table shared by the whole program, in
 * which an empty string marks an unnamed slot.
 */
#include "engine/core/Layers.h"

#include <array>
#include <cassert>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& names = Names();
  // Unnamed slots are skipped, so "" gives -1 and not 3. If two layers share a name, the lower
  // index wins.
  for (int i = 0; i < kCount; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < kCount ? Names()[layer] : ""; }

void Layers::SetName(int layer, std::string name) {
  assert(layer >= 0 && layer < kCount && "layer index out of range");
  Names()[layer] = std::move(name);
}

}  // namespace engine
