// Lengths of recipes, so the silent back end can tell when a clip would have finished.
#include "engine/audio/ClipRecipe.h"

#include <algorithm>

namespace engine {

float Voice::Length() const {
  float total = 0;
  for (const Note& n : notes) total += n.length;
  return total;
}

float ClipRecipe::Duration() const {
  float end = 0;
  for (const Voice& v : voices) end = std::max(end, v.start + v.Length());
  return end;
}

}  // namespace engine
