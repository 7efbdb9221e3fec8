// Which level a level label shows: the current one (follows OnUpdateCurrentLevelLabel) or the last.
// Scene data writes it by name ("current") or number (0).
#pragma once

#include "engine/core/FieldTraits.h"

enum class LevelLabelType : int { current = 0, last = 1 };

template <>
struct engine::FieldTraits<LevelLabelType> {
  static FieldMaker<LevelLabelType> Parse(const nlohmann::json& j, LoadContext&);
};
