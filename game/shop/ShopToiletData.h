// The rope skin catalogue ("toilet" in names and keys means rope skin): an ordered list whose
// positions are the ids, each entry a colour gradient or a set of materials for the drawn line.
// Read from data, checked in full when it loads, never written by the program.
//   { "data": [ { "name": "Braid", "itemThumb": "sprites/shop.json#rope_0", "type": "material",
//                 "materials": ["materials/rope_braid.json"], "price": 0 },
//               { "name": "Sunset", "itemThumb": "sprites/shop.json#rope_1", "type": "color",
//                 "colors": ["#ff8a3d", "#ff3d7f"], "price": 300 } ] }
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "game/shop/RopeTextureType.h"

struct ShopToiletInfo {
  std::string name;             // display name
  engine::SpriteRef itemThumb;  // on the item widget, the reward panel, the rope preview
  RopeTextureType type = RopeTextureType::color;
  std::vector<engine::Material> materials;  // the line's materials when `type` is material
  engine::Gradient colors;                  // the line's gradient when `type` is color
  int price = 0;                            // coins
};

struct ShopToiletData {
  std::vector<ShopToiletInfo> data;

  int Count() const { return static_cast<int>(data.size()); }
  // The entry at `id`; null for an id outside the list.
  const ShopToiletInfo* GetToiletItem(int id) const;

  // Throws DataError naming the file, the entry and the field at fault.
  static std::shared_ptr<const ShopToiletData> FromJson(const nlohmann::json& j, const std::string& file,
                                                        engine::Assets& assets);
};
