// Reading character states and skeleton types from scene data, by name or by number.
#include "game/characters/AnimState.h"

#include <array>
#include <string>

namespace {

// Turns scene data into AnimState and SkeletonType values through two name tables, and a state
// back into its name. Positions in the tables must equal the enum values, because IndexOf returns
// a position and the parsers cast it straight to the enum.
constexpr std::array<std::string_view, 7> kStateNames = {"None", "Idle", "Run", "Jump",
                                                         "Win", "Lose", "JumpToilet"};
constexpr std::array<std::string_view, 2> kTypeNames = {"Spine", "Graphic"};

// The index of `j` among `names`, given as a name or as a number in range.
template <size_t N>
int IndexOf(const nlohmann::json& j, const std::array<std::string_view, N>& names) {
  if (j.is_string()) {
    // Names match exactly, case included: "Run" gives 2, while "run" ends in the error below.
    auto s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (names[i] == s) return static_cast<int>(i);
  } else if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    // Compared at 64 bits before narrowing, so a huge number cannot wrap into range. With seven
    // states 6 is JumpToilet and 7 is refused.
    if (v >= 0 && v < static_cast<int64_t>(N)) return static_cast<int>(v);
  }
  std::string list;
  for (auto name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  throw engine::FieldError("expected one of " + list + ", got " +
                           (j.is_string() ? "\"" + j.get<std::string>() + "\"" : engine::JsonKind(j)));
}

}  // namespace

std::string_view AnimStateName(AnimState state) {
  auto i = static_cast<size_t>(state);
  // A negative value becomes a huge size_t, so this one test covers both ends.
  return i < kStateNames.size() ? kStateNames[i] : "?";
}

engine::FieldMaker<AnimState> engine::FieldTraits<AnimState>::Parse(const nlohmann::json& j, LoadContext&) {
  return Constant(static_cast<AnimState>(IndexOf(j, kStateNames)));
}

engine::FieldMaker<SkeletonType> engine::FieldTraits<SkeletonType>::Parse(const nlohmann::json& j,
                                                                          LoadContext&) {
  return Constant(static_cast<SkeletonType>(IndexOf(j, kTypeNames)));
}
