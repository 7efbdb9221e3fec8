// Store keys of the mute settings, and reading a MuteKey from scene data.
#include "game/app/MuteKey.h"

#include <string>

std::string_view MuteKeyDescription(MuteKey key) {
  switch (key) {
    case MuteKey::BGM: return "bgm-mute";
    case MuteKey::SFX: return "sfx-mute";
  }
  return "";
}

// Names must match exactly, so "bgm" is refused, and so is 1.0, because it is not stored as an
// integer.
engine::FieldMaker<MuteKey> engine::FieldTraits<MuteKey>::Parse(const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (name == "BGM") return Constant(MuteKey::BGM);
    if (name == "SFX") return Constant(MuteKey::SFX);
  } else if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
    // The range was tested before this cast, so it can only produce one of the two members.
    return Constant(static_cast<MuteKey>(j.get<int>()));
  }
  // The message quotes a wrong text as given; for other input, including an integer such as 2, it
  // names the JSON kind.
  throw FieldError("expected one of BGM, SFX, got " +
                   (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j)));
}
