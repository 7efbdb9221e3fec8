// The level catalogue: an ordered list of level templates with a time limit each, read from a
// data file ({ "data": [ { "template": "levels/level01.json", "countTime": 30 }, … ] }).
// Templates load on first use; the catalogue itself is checked in full when it loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"

struct LevelInfo {
  std::string templatePath;  // data-relative; "" when the entry has no template
  int countTime = 10;        // the level's time limit, seconds

  // The template, loaded on first access; null when the entry has none.
  std::shared_ptr<const engine::Template> template_() const;

 private:
  friend struct LevelData;
  engine::Assets* _assets = nullptr;
  mutable std::shared_ptr<const engine::Template> _loaded;
};

struct LevelData {
  std::vector<LevelInfo> data;

  int Count() const { return static_cast<int>(data.size()); }
  // The template of entry `id`; null for an id outside the list or an entry without one.
  std::shared_ptr<const engine::Template> GetLevelTemplate(int id) const;
  // The time limit of entry `id`; 0 for an id outside the list.
  int GetLevelCountTime(int id) const;

  static std::shared_ptr<const LevelData> FromJson(const nlohmann::json& j, const std::string& file,
                                                   engine::Assets& assets);
  // For code and tests that build a catalogue by hand; templates then load through `assets`.
  void BindAssets(engine::Assets& assets);
};

// Visual themes of targets and trash (a diamond and a trash picture each); nothing reads them yet.
struct ThemeInfo {
  std::string diamondSprite;
  std::string trashSprite;
};

struct ObjectThemeData {
  std::vector<ThemeInfo> data;

  int Count() const { return static_cast<int>(data.size()); }
  const std::string& GetDiamondSprite(int id) const { return data.at(id).diamondSprite; }
  const std::string& GetTrashSprite(int id) const { return data.at(id).trashSprite; }

  static std::shared_ptr<const ObjectThemeData> FromJson(const nlohmann::json& j, const std::string& file,
                                                         engine::Assets& assets);
};
