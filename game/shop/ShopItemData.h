// The character skin catalogue: an ordered list whose positions are the skins' ids everywhere (item
// widgets, ownership keys, the free-skin reward). Read from data, checked in full when it loads,
// never written by the program.
//   { "skeleton": "skeletons/character.json",
//     "data": [ { "name": "Boy", "itemThumb": "sprites/shop.json#char_boy", "skinId": "boy", "price": 0 } ] }
// "skeleton" names the skeleton whose skins the entries dress; every skinId must be one of them.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/ui/Sprite.h"

struct ShopItemInfo {
  std::string name;             // display name
  engine::SpriteRef itemThumb;  // on the item widget and in the reward panel
  std::string skinId;           // the skin's name in the character skeleton; stored as "CharactorSkin"
  int price = 0;                // coins
};

struct ShopItemData {
  std::vector<ShopItemInfo> data;

  int Count() const { return static_cast<int>(data.size()); }
  // The entry at `id`; null for an id outside the list.
  const ShopItemInfo* GetItem(int id) const;

  // Throws DataError naming the file, the entry and the field at fault.
  static std::shared_ptr<const ShopItemData> FromJson(const nlohmann::json& j, const std::string& file,
                                                      engine::Assets& assets);
};
