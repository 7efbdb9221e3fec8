// The states a character can be asked to show; each character maps them to its own animations.
// Scene data writes a state by its name ("Run") or its number (2), a skeleton type likewise.
#pragma once

#include <string_view>

#include "engine/core/FieldTraits.h"

enum class AnimState { None = 0, Idle = 1, Run = 2, Jump = 3, Win = 4, Lose = 5, JumpToilet = 6 };

// Which skeleton a skin goes on: the world one or the UI one.
enum class SkeletonType { Spine = 0, Graphic = 1 };

// "Run" for AnimState::Run; for logs and messages.
std::string_view AnimStateName(AnimState state);

template <>
struct engine::FieldTraits<AnimState> {
  static FieldMaker<AnimState> Parse(const nlohmann::json& j, LoadContext&);
};

template <>
struct engine::FieldTraits<SkeletonType> {
  static FieldMaker<SkeletonType> Parse(const nlohmann::json& j, LoadContext&);
};
