// What the two skin catalogues' loaders share: reading an entry's common fields with a DataError
// that names the file, the entry and the field.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Assets.h"
#include "engine/ui/Sprite.h"

namespace CatalogueFields {

// `j` must be an object holding a "data" list; returns the list.
const nlohmann::json& EntryList(const nlohmann::json& j, const std::string& file,
                                std::initializer_list<const char*> topFields);
// Every key of `entry` is one of `fields`.
void CheckKeys(const nlohmann::json& entry, const std::string& where,
               std::initializer_list<const char*> fields);
// A non-empty string.
std::string Name(const nlohmann::json& entry, const std::string& where, const char* field);
// "sheet.json#sprite", the sprite existing in its sheet.
engine::SpriteRef Thumb(const nlohmann::json& entry, const std::string& where, engine::Assets& assets);
// Whole coins from 0 to the 32-bit maximum.
int Price(const nlohmann::json& entry, const std::string& where);

}  // namespace CatalogueFields
