/*
 * Turns raw catalogue JSON into checked values, with nothing defaulted: each function either
 * succeeds or throws a DataError. A loader takes the list from EntryList, which also runs
 * CheckKeys on the top level, then reads every entry through the other functions, passing a
 * `where` text that opens each message.
 */
#include "game/shop/CatalogueFields.h"

#include <cstdint>
#include <limits>

#include "engine/core/DataError.h"
#include "engine/core/FieldTraits.h"

using engine::DataError;
using nlohmann::json;

namespace CatalogueFields {

const json& EntryList(const json& j, const std::string& file, std::initializer_list<const char*> topFields) {
  // The tests run in this order because indexing a const json by a missing key is undefined;
  // `contains` has to pass first.
  if (!j.is_object() || !j.contains("data") || !j["data"].is_array())
    throw DataError(file + ": expected { \"data\": [ catalogue entries ] }");
  CheckKeys(j, file, topFields);
  // A reference into `j`, so the caller must keep `j` alive while using the list.
  return j["data"];
}

void CheckKeys(const json& entry, const std::string& where, std::initializer_list<const char*> fields) {
  for (auto& [key, value] : entry.items()) {
    bool known = false;
    for (const char* f : fields) known = known || key == f;
    if (!known) throw DataError(where + ": unknown field '" + key + "'");
  }
}

std::string Name(const json& entry, const std::string& where, const char* field) {
  auto it = entry.find(field);
  if (it == entry.end() || !it->is_string() || it->get<std::string>().empty())
    throw DataError(where + ", field '" + field + "': expected a non-empty string");
  return it->get<std::string>();
}

engine::SpriteRef Thumb(const json& entry, const std::string& where, engine::Assets& assets) {
  auto it = entry.find("itemThumb");
  if (it == entry.end()) throw DataError(where + ", field 'itemThumb': every entry needs a thumbnail");
  engine::LoadContext ctx;
  ctx.assets = &assets;
  try {
    return engine::FieldTraits<engine::SpriteRef>::Parse(*it, ctx)(engine::BuildContext{});
  } catch (const engine::FieldError& e) {
    throw DataError(where + ", field 'itemThumb': " + e.what());
  } catch (const DataError& e) {  // the sheet itself is bad: its message names it
    throw DataError(where + ", field 'itemThumb': " + e.what());
  }
}

int Price(const json& entry, const std::string& where) {
  auto it = entry.find("price");
  // Read as 64 bits so that 2147483648 is refused, not wrapped to a negative int. 5.0 is refused
  // too, being stored as a float.
  if (it == entry.end() || !it->is_number_integer() || it->get<int64_t>() < 0 ||
      it->get<int64_t>() > std::numeric_limits<int32_t>::max())
    throw DataError(where + ", field 'price': expected whole coins from 0 to 2147483647");
  return it->get<int>();
}

}  // namespace CatalogueFields
