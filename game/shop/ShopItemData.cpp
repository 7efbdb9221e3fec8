/*
 * Builds the character catalogue from JSON and looks entries up by position. The skeleton is
 * loaded before the entries, because each skinId is checked against its skins. The first fault
 * throws, so a caller gets a complete catalogue or none.
 */
#include "game/shop/ShopItemData.h"

#include "engine/anim/SkeletonData.h"
#include "engine/core/DataError.h"
#include "game/shop/CatalogueFields.h"

using engine::DataError;
using nlohmann::json;

const ShopItemInfo* ShopItemData::GetItem(int id) const {
  // With 3 entries, ids 0 to 2 pass; an empty list makes the upper bound -1, so every id gives
  // null. The pointer returned is into the list and lasts only as long as the catalogue.
  if (id < 0 || id > Count() - 1) return nullptr;
  return &data[id];
}

std::shared_ptr<const ShopItemData> ShopItemData::FromJson(const json& j, const std::string& file,
                                                           engine::Assets& assets) {
  const json& list = CatalogueFields::EntryList(j, file, {"skeleton", "data"});
  // The skins must be the skeleton's: a name it lacks would leave the character undressed.
  if (!j.contains("skeleton") || !j["skeleton"].is_string())
    throw DataError(file + ", field 'skeleton': expected the skeleton file whose skins the entries name");
  const std::string skeletonPath = j["skeleton"].get<std::string>();
  std::shared_ptr<const engine::SkeletonData> skeleton;
  try {
    skeleton = assets.Load<engine::SkeletonData>(skeletonPath);
  } catch (const DataError& e) {
    // Rethrown with the catalogue's name in front, so the message shows which file asked for the
    // skeleton.
    throw DataError(file + ", field 'skeleton': " + e.what());
  }
  auto out = std::make_shared<ShopItemData>();
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    const std::string where = file + ": character " + std::to_string(i);
    if (!e.is_object()) throw DataError(where + ": expected an object");
    CatalogueFields::CheckKeys(e, where, {"name", "itemThumb", "skinId", "price"});
    ShopItemInfo info;
    info.name = CatalogueFields::Name(e, where, "name");
    info.itemThumb = CatalogueFields::Thumb(e, where, assets);
    info.skinId = CatalogueFields::Name(e, where, "skinId");
    if (!skeleton->FindSkin(info.skinId))
      throw DataError(where + ", field 'skinId': " + skeletonPath + " has no skin '" + info.skinId + "'");
    info.price = CatalogueFields::Price(e, where);
    out->data.push_back(std::move(info));
  }
  return out;
}
