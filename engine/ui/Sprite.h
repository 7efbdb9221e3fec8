// UI pictures drawn from vector shapes: a sprite sheet file lists named sprites, each a box of
// `size` sprite units with shapes about its centre; an image scales its sprite into its rect. A
// label's `<sprite=N>` tag shows sprite N of its sheet inline.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/render/Shape.h"

namespace engine {

// In data (sprites/icons.json):
//   { "sprites": [ { "name": "coin", "size": [100, 100],
//                    "shapes": [ { "type": "circle", "radius": 45, "color": "#f5c542" } ] } ] }
struct Sprite {
  std::string name;
  Vec2 size{100, 100};        // the sprite's box; its centre is the shapes' origin
  std::vector<Shape> shapes;  // drawn in list order
};

struct SpriteSheet {
  std::vector<Sprite> sprites;  // a sprite's position here is its index for `<sprite=N>`

  int Find(const std::string& name) const;  // -1 when absent
  const Sprite* At(int index) const;        // null when out of range

  // Throws DataError naming the file and the sprite at fault.
  static std::shared_ptr<const SpriteSheet> FromJson(const nlohmann::json& j, const std::string& file, Assets&);
};

// One sprite of a sheet, written in scene data as "sheet-path#name" ("sprites/icons.json#coin"),
// checked when the scene loads. Empty (null in data) draws nothing.
struct SpriteRef {
  std::shared_ptr<const SpriteSheet> sheet;
  int index = -1;

  const Sprite* get() const { return sheet ? sheet->At(index) : nullptr; }
  const Sprite* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const SpriteRef& o) const { return sheet == o.sheet && index == o.index; }

  // "sheet-path#name" → that sprite of the sheet, loaded through `assets`; FieldError when the text
  // is not of that form or the sheet has no such sprite, DataError when the sheet cannot be read.
  static SpriteRef Load(const std::string& text, Assets& assets);
};

template <>
struct FieldTraits<SpriteRef> {
  static FieldMaker<SpriteRef> Parse(const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
