// Which audio group a player's mute setting covers, each with the store key it is kept under.
#pragma once

#include <string_view>

#include "engine/core/FieldTraits.h"

enum class MuteKey { BGM = 0, SFX = 1 };

// The store key of a member: "bgm-mute", "sfx-mute"; the empty text for a value without one.
std::string_view MuteKeyDescription(MuteKey key);

// In scene data by name ("BGM", "SFX") or by number.
template <>
struct engine::FieldTraits<MuteKey> {
  static FieldMaker<MuteKey> Parse(const nlohmann::json& j, LoadContext&);
};
