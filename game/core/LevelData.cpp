/*
 * Turns parsed JSON into the level catalogue and the theme list, stopping at the first bad entry
 * with a DataError that names the file and the entry's index. Building the catalogue only checks
 * that each template file exists; the template itself is loaded when first asked for and then kept
 * in its entry. Entries hold a plain pointer to the assets, so the assets must outlive the
 * catalogue.
 */
#include "game/core/LevelData.h"

#include "engine/core/DataError.h"

using engine::DataError;
using nlohmann::json;

std::shared_ptr<const engine::Template> LevelInfo::template_() const {
  // _assets stays null until BindAssets has run, so an unbound entry gives null just like one
  // without a path.
  if (templatePath.empty() || !_assets) return nullptr;
  if (!_loaded) _loaded = _assets->LoadTemplate(templatePath);
  return _loaded;
}

std::shared_ptr<const engine::Template> LevelData::GetLevelTemplate(int id) const {
  // With three entries the valid ids are 0 to 2; with an empty list the upper bound is -1 and
  // every id is refused.
  if (id < 0 || id > Count() - 1) return nullptr;
  return data[id].template_();
}

int LevelData::GetLevelCountTime(int id) const {
  if (id < 0 || id > Count() - 1) return 0;
  return data[id].countTime;
}

void LevelData::BindAssets(engine::Assets& assets) {
  // Reaches only the entries present now; one added later needs another call before its template
  // can load.
  for (auto& info : data) info._assets = &assets;
}

std::shared_ptr<const LevelData> LevelData::FromJson(const json& j, const std::string& file, engine::Assets& assets) {
  if (!j.is_object() || !j.contains("data") || !j["data"].is_array())
    throw DataError(file + ": expected { \"data\": [ level entries ] }");
  auto out = std::make_shared<LevelData>();
  const json& list = j["data"];
  if (list.empty()) throw DataError(file + ": the level catalogue needs at least one level");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    std::string where = file + ": level " + std::to_string(i);
    if (!e.is_object()) throw DataError(where + ": expected an object");
    // Unknown keys are refused so that a misspelt "countTime" is reported rather than quietly
    // leaving the default of 10 seconds.
    for (auto& [key, value] : e.items())
      if (key != "template" && key != "countTime") throw DataError(where + ": unknown field '" + key + "'");
    LevelInfo info;
    if (!e.contains("template") || !e["template"].is_string() || e["template"].get<std::string>().empty())
      throw DataError(where + ", field 'template': every level needs a template file");
    info.templatePath = e["template"].get<std::string>();
    bool exists = false;
    // Exists can itself throw a DataError, which is thrown again with the level and field in front
    // so the message leads to the entry.
    try {
      exists = assets.Exists(info.templatePath);
    } catch (const DataError& e) {
      throw DataError(where + ", field 'template': " + e.what());
    }
    if (!exists)
      throw DataError(where + ", field 'template': no file \"" + info.templatePath + "\" in the data folder");
    if (e.contains("countTime")) {
      const json& t = e["countTime"];
      // The type is tested before the number is read, so text or 30.5 gets this message too; 1 and
      // 3600 pass, 0 and 3601 do not.
      if (!t.is_number_integer() || t.get<int64_t>() < 1 || t.get<int64_t>() > 3600)
        throw DataError(where + ", field 'countTime': expected whole seconds from 1 to 3600");
      info.countTime = t.get<int>();
    }
    out->data.push_back(std::move(info));
  }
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
    // A missing key comes back as a JSON null, which is not a string, so absent and wrongly typed
    // sprites share one error. The object test goes first because value() throws on anything else.
    if (!e.is_object() || !e.value("diamondSprite", json()).is_string() || !e.value("trashSprite", json()).is_string())
      throw DataError(where + ": needs \"diamondSprite\" and \"trashSprite\" strings");
    out->data.push_back({e["diamondSprite"].get<std::string>(), e["trashSprite"].get<std::string>()});
  }
  return out;
}
