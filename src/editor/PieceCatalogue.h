// The kinds of piece a level may hold, as the level generator makes them (data/levels/pieces.json,
// written by tools/levels/make_levels.py): the level editor places exactly these.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace lasso {

struct PieceKind {
  std::string kind;   // "gem", "walker", …: what `edit place KIND` names
  std::string label;  // what the palette shows
  // The piece itself is the first of `trash` (a bin, a walker), else the first of `objects`; the
  // others (a walker's waypoints) go with it. "{uid}" in their ids stands for a name of the level's own.
  nlohmann::ordered_json objects;  // among the level's own children
  nlohmann::ordered_json trash;    // into the level's trash container
};

class PieceCatalogue {
 public:
  // Reads levels/pieces.json of the data folder; throws std::runtime_error naming the file and fault.
  static PieceCatalogue Load(const std::filesystem::path& dataDir);

  const std::vector<PieceKind>& kinds() const { return _kinds; }
  const PieceKind* Find(const std::string& kind) const;
  engine::Vec2 anchor() const { return _anchor; }  // where the rope starts, world units
  std::string KindNames() const;                   // "gem, bin, …" for error messages

 private:
  std::vector<PieceKind> _kinds;
  engine::Vec2 _anchor{0, -3.4f};
};

}  // namespace lasso
