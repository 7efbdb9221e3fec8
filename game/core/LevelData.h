// The level catalogue: an ordered list of level templates with a time limit each, read from a
// data file ({ "data": [ { "template": "levels/level01.json", "countTime": 30 }, … ] }), and the
// worlds the levels belong to, each with a name and a look of its own:
//   "worlds": [ { "name": "Sunset", "sky": "#e9825a", "ground": "sprites/worlds.json#sunset_ground",
//                 "decoration": "sprites/worlds.json#sunset_decoration" }, … ]
// with "world": "Sunset" on each level entry. A catalogue without worlds is one world with the game
// scene's own look and no name. Templates load on first use, through the data folder's cache (so a
// file changed on disk and reloaded there is what the next setup places); the catalogue itself is
// checked in full when it loads.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"

// One world: a run of levels with a name and a look behind them.
struct WorldInfo {
  std::string name;              // shown on the level label before the level number
  engine::Color sky;             // the camera's background
  engine::SpriteRef ground;      // the land along the bottom, in world units (empty: none)
  engine::SpriteRef decoration;  // the sky's decoration, drawn before the ground (empty: none)
};

struct LevelInfo {
  std::string templatePath;  // data-relative; "" when the entry has no template
  int countTime = 10;        // the level's time limit, seconds
  int world = -1;            // index into LevelData::worlds; -1 when the catalogue has none

  // The template, loaded on first access; null when the entry has none.
  std::shared_ptr<const engine::Template> template_() const;

 private:
  friend struct LevelData;
  engine::Assets* _assets = nullptr;
};

struct LevelData {
  std::vector<LevelInfo> data;
  std::vector<WorldInfo> worlds;  // empty: one world, the scene's own look

  int Count() const { return static_cast<int>(data.size()); }
  // The template of entry `id`; null for an id outside the list or an entry without one.
  std::shared_ptr<const engine::Template> GetLevelTemplate(int id) const;
  // The time limit of entry `id`; 0 for an id outside the list.
  int GetLevelCountTime(int id) const;
  // The world of entry `id`; null for an id outside the list or a catalogue without worlds.
  const WorldInfo* GetLevelWorld(int id) const;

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
