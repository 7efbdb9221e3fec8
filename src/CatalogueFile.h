// data/levels/catalogue.json and its level files, as the level designer's tools edit them: the files
// themselves are the levels' source of truth, so everything this class writes goes to them, and
// every field it does not change (the worlds, an entry's other keys, their order) is written back
// as it was read. Files are written in the layout make_levels.py gives them, one world, entry or
// level object a line, so an edit shows as the lines it changed.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace lasso {

class CatalogueFile {
 public:
  static constexpr int kLevelsPerWorld = 16;

  // Reads `levelsDir`/catalogue.json; the data folder is `levelsDir`'s parent. Throws
  // std::runtime_error naming the file and the fault: not readable, not JSON, no "data" list, an
  // entry without a template, a template outside the data folder or not there, a time limit that is
  // not whole seconds from 1 to 3600, a world that is not in "worlds".
  static CatalogueFile Load(const std::filesystem::path& levelsDir);

  int Count() const;
  std::filesystem::path LevelFile(int entry) const;  // absolute path of entry's template
  float CountTime(int entry) const;  // seconds (10 when the entry names none, as the game plays it)
  // Whole seconds from 1 to 3600 (a fraction is rounded); throws std::invalid_argument outside them.
  void SetCountTime(int entry, float seconds);
  std::string World(int entry) const;  // the entry's world, "" in a catalogue without worlds
  // The level designer's pick for one entry (an insert gives every entry the world of its place
  // again); std::invalid_argument for a world the catalogue does not list.
  void SetWorld(int entry, const std::string& world);

  // A new level at `at` (0..Count()), written to a new file; the level files are renamed so their
  // numbers follow the catalogue order again (levelNN.json), and each entry's world follows its
  // place (16 levels a world). The files and catalogue.json are written before it returns. Returns
  // the new entry's index. Throws std::invalid_argument for `at` or `countTime` out of range, and
  // std::runtime_error when a file cannot be written or renamed or another file stands in the way;
  // the folder is then as it was.
  int Insert(int at, const nlohmann::ordered_json& level, float countTime);
  void Save() const;  // catalogue.json written whole or not at all (temp file + rename)

  // A level template written to `file` whole or not at all, in the layout of the catalogue's levels.
  // Its keys keep their order (an nlohmann::json's are sorted).
  static void WriteLevelFile(const std::filesystem::path& file, const nlohmann::ordered_json& level);

 private:
  CatalogueFile() = default;
  nlohmann::ordered_json& Entry(int entry);
  const nlohmann::ordered_json& Entry(int entry) const;
  void FollowPlaces();  // every entry's world from its place

  std::filesystem::path _levelsDir;  // absolute
  std::filesystem::path _dataDir;    // its parent, which templates are relative to
  nlohmann::ordered_json _doc;       // catalogue.json as read, with the changes made since
};

}  // namespace lasso
