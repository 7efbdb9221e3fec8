// Reading a level label's type from scene data.
#include "game/ui/LevelLabelType.h"

#include <string>

engine::FieldMaker<LevelLabelType> engine::FieldTraits<LevelLabelType>::Parse(const nlohmann::json& j,
                                                                              LoadContext&) {
  // The numbers equal the enum's values, so both spellings in scene data give the same type.
  if (j == "current" || j == 0) return Constant(LevelLabelType::current);
  if (j == "last" || j == 1) return Constant(LevelLabelType::last);
  // A mistyped name throws here instead of quietly becoming the current level.
  throw FieldError("expected current or last, got " + JsonKind(j));
}
