// A sound by name. Data names clips as strings ("tick"); the audio back end turns a name into
// sound (the silent back end only counts what would have played).
#pragma once

#include <string>

#include "engine/core/FieldTraits.h"

namespace engine {

struct AudioClip {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const AudioClip&) const = default;
};

template <>
struct FieldTraits<AudioClip> {
  static FieldMaker<AudioClip> Parse(const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) return Constant(AudioClip{});
    if (!j.is_string()) throw FieldError("expected a clip name, got " + JsonKind(j));
    return Constant(AudioClip{j.get<std::string>()});
  }
};

}  // namespace engine
