/*
 * Builds the level catalogue and the theme list from JSON and answers lookups by level id. Worlds
 * are parsed first, because each level's world name is turned into an index into that list. Bad
 * data stops the load with a DataError that names the file and, where it applies, the entry and
 * field. Only a template's presence is checked at load; its content is read through Assets on
 * first access. Entries keep a plain pointer to that Assets object, so it must outlive the
 * catalogue.
 */
#include "game/core/LevelData.h"

#include "engine/core/DataError.h"

using engine::DataError;
using nlohmann::json;

// An entry that BindAssets has not reached also gives null, even when it has a path.
std::shared_ptr<const engine::Template> LevelInfo::template_() const {
  if (templatePath.empty() || !_assets) return nullptr;
  return _assets->LoadTemplate(templatePath);  // cached there, by path
}

std::shared_ptr<const engine::Template> LevelData::GetLevelTemplate(int id) const {
  if (id < 0 || id > Count() - 1) return nullptr;
  return data[id].template_();
}

int LevelData::GetLevelCountTime(int id) const {
  if (id < 0 || id > Count() - 1) return 0;
  return data[id].countTime;
}

const WorldInfo* LevelData::GetLevelWorld(int id) const {
  // The range test comes first because data[id] must not be read for a bad id; an empty catalogue
  // has Count() - 1 == -1, which rejects 0 too. The pointer returned points into worlds and lasts
  // only as long as that vector is unchanged.
  if (id < 0 || id > Count() - 1 || data[id].world < 0) return nullptr;
  return &worlds[data[id].world];
}

// Covers only the entries present now; one added later needs another call.
void LevelData::BindAssets(engine::Assets& assets) {
  for (auto& info : data) info._assets = &assets;
}

namespace {

std::vector<WorldInfo> ParseWorlds(const json& j, const std::string& file, engine::Assets& assets) {
  std::vector<WorldInfo> worlds;
  // Leaving the key out means one unnamed world, so an empty list is refused below instead of
  // being taken for the same thing.
  if (!j.contains("worlds")) return worlds;
  const json& list = j["worlds"];
  if (!list.is_array() || list.empty())
    throw DataError(file + ", field 'worlds': expected a list of worlds (leave it out for one world)");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& w = list[i];
    std::string where = file + ": world " + std::to_string(i);
    if (!w.is_object()) throw DataError(where + ": expected an object");
    // Adds the name to later messages, as in "world 2 'Sunset'"; a name of the wrong type leaves
    // just the index.
    if (w.contains("name") && w["name"].is_string()) where += " '" + w["name"].get<std::string>() + "'";
    WorldInfo info;
    for (auto& [key, value] : w.items()) {
      // Errors thrown while reading a value do not know where it sits, so both kinds are caught
      // below and thrown again with the world and field in front.
      try {
        if (key == "name") {
          if (!value.is_string() || value.get<std::string>().empty())
            throw engine::FieldError("expected the world's name, a non-empty string");
          info.name = value.get<std::string>();
        } else if (key == "sky") {
          info.sky = engine::FieldTraits<engine::Color>::Value(value);
        } else if (key == "ground" || key == "decoration") {
          if (!value.is_null() && !value.is_string())
            throw engine::FieldError("expected \"sheet.json#sprite\" or null, got " +
                                     engine::JsonKind(value));
          // Null stands for no picture. A string is loaded here, while the catalogue is read,
          // unlike the level templates.
          engine::SpriteRef sprite = value.is_null()
                                         ? engine::SpriteRef{}
                                         : engine::SpriteRef::Load(value.get<std::string>(), assets);
          (key == "ground" ? info.ground : info.decoration) = sprite;
        } else {
          throw engine::FieldError("unknown field (a world has name, sky, ground, decoration)");
        }
      } catch (const engine::FieldError& e) {
        throw DataError(where + ", field '" + key + "': " + e.what());
      } catch (const DataError& e) {
        throw DataError(where + ", field '" + key + "': " + e.what());
      }
    }
    // The loop sees only keys that are present, so missing ones are caught here. The sky is looked
    // up in the JSON because info.sky does not show whether it was set.
    if (info.name.empty()) throw DataError(where + ": every world needs a \"name\"");
    if (!w.contains("sky")) throw DataError(where + ": every world needs a \"sky\" colour");
    // WorldOf finds a world by name and takes the first match, so a duplicate could never be
    // reached.
    for (const WorldInfo& other : worlds)
      if (other.name == info.name) throw DataError(where + ", field 'name': another world has this name");
    worlds.push_back(std::move(info));
  }
  return worlds;
}

// Levels and catalogue must agree: with worlds listed each level names one, and without them none
// may. Given Sunset and Forest, "Forest" returns 1; -1 means no worlds, which GetLevelWorld turns
// into null.
int WorldOf(const json& e, const std::vector<WorldInfo>& worlds, const std::string& where) {
  if (!e.contains("world")) {
    if (worlds.empty()) return -1;
    throw DataError(where + ": every level names its world when the catalogue lists worlds");
  }
  const json& name = e["world"];
  if (worlds.empty()) throw DataError(where + ", field 'world': the catalogue lists no worlds");
  if (!name.is_string()) throw DataError(where + ", field 'world': expected a world's name");
  for (size_t i = 0; i < worlds.size(); ++i)
    if (worlds[i].name == name.get<std::string>()) return static_cast<int>(i);
  throw DataError(where + ", field 'world': no world named \"" + name.get<std::string>() + "\" in 'worlds'");
}

}  // namespace

std::shared_ptr<const LevelData> LevelData::FromJson(const json& j, const std::string& file,
                                                     engine::Assets& assets) {
  if (!j.is_object() || !j.contains("data") || !j["data"].is_array())
    throw DataError(file + ": expected { \"data\": [ level entries ] }");
  for (auto& [key, value] : j.items())
    if (key != "data" && key != "worlds") throw DataError(file + ": unknown field '" + key + "'");
  auto out = std::make_shared<LevelData>();
  out->worlds = ParseWorlds(j, file, assets);
  const json& list = j["data"];
  if (list.empty()) throw DataError(file + ": the level catalogue needs at least one level");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    std::string where = file + ": level " + std::to_string(i);
    if (!e.is_object()) throw DataError(where + ": expected an object");
    // Refusing unknown keys means a misspelt "countTime" is reported instead of quietly leaving
    // the default of 10 seconds.
    for (auto& [key, value] : e.items())
      if (key != "template" && key != "countTime" && key != "world")
        throw DataError(where + ": unknown field '" + key + "'");
    LevelInfo info;
    if (!e.contains("template") || !e["template"].is_string() || e["template"].get<std::string>().empty())
      throw DataError(where + ", field 'template': every level needs a template file");
    info.templatePath = e["template"].get<std::string>();
    bool exists = false;
    // Exists can itself throw for a path, and that error gets the level and field added as well.
    try {
      exists = assets.Exists(info.templatePath);
    } catch (const DataError& e) {
      throw DataError(where + ", field 'template': " + e.what());
    }
    if (!exists)
      throw DataError(where + ", field 'template': no file \"" + info.templatePath + "\" in the data folder");
    if (e.contains("countTime")) {
      const json& t = e["countTime"];
      // The type test must come first, so 30.5 or "30" is refused before being read. Reading 64
      // bits keeps a value such as 4294967297 out of range, where 32 bits would wrap it to 1.
      if (!t.is_number_integer() || t.get<int64_t>() < 1 || t.get<int64_t>() > 3600)
        throw DataError(where + ", field 'countTime': expected whole seconds from 1 to 3600");
      info.countTime = t.get<int>();
    }
    info.world = WorldOf(e, out->worlds, where);
    out->data.push_back(std::move(info));
  }
  // Runs after the last push_back, so every entry gets the pointer.
  out->BindAssets(assets);
  return out;
}

std::shared_ptr<const ObjectThemeData> ObjectThemeData::FromJson(const json& j, const std::string& file,
                                                                 engine::Assets&) {
  if (!j.is_object() || !j.contains("data") || !j["data"].is_array())
    throw DataError(file + ": expected { \"data\": [ themes ] }");
  auto out = std::make_shared<ObjectThemeData>();
  for (size_t i = 0; i < j["data"].size(); ++i) {
    const json& e = j["data"][i];
    std::string where = file + ": theme " + std::to_string(i);
    // value() needs an object, hence the order of the tests; a missing key yields a null json,
    // which fails is_string like a wrong type. Unlike the level list, an empty theme list is
    // accepted and other keys are ignored.
    if (!e.is_object() || !e.value("diamondSprite", json()).is_string() ||
        !e.value("trashSprite", json()).is_string())
      throw DataError(where + ": needs \"diamondSprite\" and \"trashSprite\" strings");
    out->data.push_back({e["diamondSprite"].get<std::string>(), e["trashSprite"].get<std::string>()});
  }
  return out;
}
