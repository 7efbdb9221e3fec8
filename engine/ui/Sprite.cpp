// Sprite sheets from data, and sprite references checked when a scene loads.
#include "engine/ui/Sprite.h"

#include <cmath>

#include "engine/core/DataError.h"

namespace engine {

// Compares names in list order, case-sensitively. Sheets built by FromJson hold each name once,
// because ParseSprite refuses a repeat.
int SpriteSheet::Find(const std::string& name) const {
  for (size_t i = 0; i < sprites.size(); ++i)
    if (sprites[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into `sprites`, so it lasts only as long as the sheet and its list stay
// unchanged. An unresolved index of -1 gives null.
const Sprite* SpriteSheet::At(int index) const {
  return index >= 0 && index < static_cast<int>(sprites.size()) ? &sprites[index] : nullptr;
}

namespace {

// Keys may come in any order, so the checks for a missing or repeated name wait until the loop is
// done. `sheet` holds only the sprites before this one, since FromJson appends each after parsing
// it. An absent "size" or "shapes" keeps the default: a 100 by 100 box, no shapes.
Sprite ParseSprite(const nlohmann::json& j, const SpriteSheet& sheet) {
  if (!j.is_object()) throw FieldError("expected a sprite object, got " + JsonKind(j));
  Sprite s;
  for (auto& [key, v] : j.items()) {
    if (key == "name") {
      if (!v.is_string() || v.get<std::string>().empty()) throw FieldError("\"name\" must be a non-empty string");
      s.name = v.get<std::string>();
    } else if (key == "size") {
      s.size = FieldTraits<Vec2>::Value(v);
      // Written as a negated "above 0" so that NaN, which fails every comparison, is refused too.
      // Text divides by size.y, so a zero must not get through.
      if (!(s.size.x > 0 && s.size.y > 0) || !std::isfinite(s.size.x) || !std::isfinite(s.size.y))
        throw FieldError("\"size\" must be above 0 on both axes");
    } else if (key == "shapes") {
      if (!v.is_array()) throw FieldError("\"shapes\" must be a list");
      for (size_t i = 0; i < v.size(); ++i) {
        try {
          s.shapes.push_back(FieldTraits<Shape>::Value(v[i]));
        } catch (const FieldError& e) {
          // Each level puts its own place in front of the message, and FromJson adds the file and
          // sprite, giving "file: sprite 2 'coin': shape 0: ...".
          throw FieldError("shape " + std::to_string(i) + ": " + e.what());
        }
      }
    } else {
      throw FieldError("unknown field '" + key + "'");
    }
  }
  if (s.name.empty()) throw FieldError("missing \"name\"");
  if (sheet.Find(s.name) >= 0) throw FieldError("a sprite of this name is already listed");
  return s;
}

}  // namespace

std::shared_ptr<const SpriteSheet> SpriteSheet::FromJson(const nlohmann::json& j, const std::string& file, Assets&) {
  auto sheet = std::make_shared<SpriteSheet>();
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array())
    throw DataError(file + ": a sprite sheet is an object with a \"sprites\" list");
  const auto& list = j["sprites"];
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      sheet->sprites.push_back(ParseSprite(list[i], *sheet));
    } catch (const FieldError& e) {
      // The half-built Sprite is gone once ParseSprite throws, so the name is read again from the
      // JSON, with its type checked first because the entry itself may be what is malformed.
      std::string name = list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string()
                             ? " '" + list[i]["name"].get<std::string>() + "'"
                             : "";
      throw DataError(file + ": sprite " + std::to_string(i) + name + ": " + e.what());
    }
  }
  return sheet;
}

SpriteRef SpriteRef::Load(const std::string& text, Assets& assets) {
  size_t hash = text.rfind('#');
  // The last '#' splits the text, so a path may contain one but a sprite name may not:
  // "a#b.json#coin" gives "a#b.json" and "coin". An empty path or an empty name is refused.
  if (hash == std::string::npos || hash == 0 || hash + 1 == text.size())
    throw FieldError("expected \"sheet.json#sprite\", got \"" + text + "\"");
  std::string path = text.substr(0, hash), name = text.substr(hash + 1);
  SpriteRef ref{assets.Load<SpriteSheet>(path), -1};
  ref.index = ref.sheet->Find(name);
  if (ref.index < 0) throw FieldError("sprite sheet " + path + " has no sprite '" + name + "'");
  return ref;
}

// The sheet is loaded and the name looked up during parsing, so a bad reference fails here and not
// when it is first drawn.
FieldMaker<SpriteRef> FieldTraits<SpriteRef>::Parse(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return Constant(SpriteRef{});
  if (!j.is_string()) throw FieldError("expected \"sheet.json#sprite\", got " + JsonKind(j));
  if (!ctx.assets) throw FieldError("data assets cannot be loaded here");
  return Constant(SpriteRef::Load(j.get<std::string>(), *ctx.assets));
}

}  // namespace engine
