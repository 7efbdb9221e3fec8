// Text anchors by name, for scene data.
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {

namespace {
// Indexed by the enum's numeric value, so the order must match TextAnchor in the header:
// MiddleCenter is 4 there and entry 4 here.
constexpr const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

const char* TextAnchorName(TextAnchor a) { return kNames[static_cast<int>(a)]; }

FieldMaker<TextAnchor> FieldTraits<TextAnchor>::Parse(const nlohmann::json& j, LoadContext&) {
  // Only an exact, case-sensitive match returns; a string that matches no name leaves the loop and
  // reaches the throw, as a non-string does.
  if (j.is_string())
    for (int i = 0; i < 9; ++i)
      if (j.get<std::string>() == kNames[i]) return Constant(static_cast<TextAnchor>(i));
  throw FieldError("expected a text anchor (\"UpperLeft\" … \"LowerRight\"), got " +
                   (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j)));
}

}  // namespace engine
