/*
 * Turns the parsed creatives JSON into a finished AdCreatives set, loading the sprites it refers
 * to along the way. FromJson walks the list and hands each entry to small readers, one per kind of
 * value, which check the type and either return the value or throw. A `where` text travels down
 * with every call and grows more exact, so an error names the spot at fault. The first bad entry
 * ends the whole load, and the caller gets no partly filled set.
 */
#include "platform/AdCreative.h"

#include <cmath>
#include <optional>

#include "engine/core/DataError.h"

namespace engine {
namespace {

// For required entries: a missing key and a value of another type give the same error. An empty
// string is accepted.
std::string TextOf(const nlohmann::json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) throw DataError(where + ": \"" + key + "\" must be a text");
  return it->get<std::string>();
}

// Only a missing key gives the fallback. A key that is present but null, a number or an unreadable
// text leaves `c` empty and throws.
Color ColorOf(const nlohmann::json& j, const char* key, Color fallback, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  std::optional<Color> c;
  if (it->is_string()) c = Color::Parse(it->get<std::string>());
  if (!c) throw DataError(where + ": \"" + key + "\" must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
  return *c;
}

Vec2 PairOf(const nlohmann::json& j, const char* key, Vec2 fallback, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    throw DataError(where + ": \"" + key + "\" must be two numbers");
  Vec2 v{(*it)[0].get<float>(), (*it)[1].get<float>()};
  // NaN compares false with everything, so the two range tests alone would let it through. Exactly
  // 4000 or -4000 is still accepted.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > 4000 || std::fabs(v.y) > 4000)
    throw DataError(where + ": \"" + key + "\" must lie within 4000 canvas units");
  return v;
}

SpriteRef SpriteOf(const std::string& ref, const std::string& where, Assets& assets) {
  // The first '#' splits the reference: in "sprites/shop.json#char_ninja" it stands at 17, so the
  // sheet is the 17 characters before it and the name starts at 18.
  size_t hash = ref.find('#');
  if (hash == std::string::npos)
    throw DataError(where + ": sprite \"" + ref + "\" must be \"sheet.json#name\"");
  SpriteRef sprite;
  try {
    sprite.sheet = assets.Load<SpriteSheet>(ref.substr(0, hash));
  } catch (const std::exception& e) {
    // Rethrown as a DataError so that a failed sheet load also names the creative and the
    // reference that asked for it.
    throw DataError(where + ": sprite \"" + ref + "\": " + e.what());
  }
  sprite.index = sprite.sheet->Find(ref.substr(hash + 1));
  if (sprite.index < 0) throw DataError(where + ": no sprite \"" + ref + "\"");
  return sprite;
}

}  // namespace

std::shared_ptr<const AdCreatives> AdCreatives::FromJson(const nlohmann::json& j, const std::string& file,
                                                         Assets& assets) {
  auto it = j.find("creatives");
  if (!j.is_object() || it == j.end() || !it->is_array() || it->empty())
    throw DataError(file + ": needs a non-empty list \"creatives\"");
  auto out = std::make_shared<AdCreatives>();
  for (const auto& c : *it) {
    // Until the name is read, the entry is known by its place counted from 0: a fault in the third
    // one reads "creative 2".
    std::string where = file + " creative " + std::to_string(out->creatives.size());
    if (!c.is_object()) throw DataError(where + ": must be an object");
    AdCreative ad;
    ad.name = TextOf(c, "name", where);
    where = file + " creative \"" + ad.name + "\"";
    ad.title = TextOf(c, "title", where);
    ad.tagline = TextOf(c, "tagline", where);
    ad.cta = TextOf(c, "cta", where);
    if (c.contains("link")) ad.link = TextOf(c, "link", where);
    if (c.contains("ctaWithoutLink")) ad.ctaWithoutLink = TextOf(c, "ctaWithoutLink", where);
    // The colour already in `ad` is the struct's own default, so passing it as the fallback keeps
    // the defaults in one place.
    ad.background = ColorOf(c, "background", ad.background, where);
    ad.card = ColorOf(c, "card", ad.card, where);
    ad.accent = ColorOf(c, "accent", ad.accent, where);
    if (auto p = c.find("pictures"); p != c.end()) {
      if (!p->is_array()) throw DataError(where + ": \"pictures\" must be a list");
      for (const auto& pic : *p) {
        if (!pic.is_object()) throw DataError(where + ": a picture must be an object");
        std::string ref = TextOf(pic, "sprite", where + " picture");
        AdPicture picture;
        picture.sprite = SpriteOf(ref, where, assets);
        picture.position = PairOf(pic, "position", {0, 0}, where + " picture " + ref);
        picture.size = PairOf(pic, "size", picture.size, where + " picture " + ref);
        // Checked after the fallback is applied, so it covers either source; zero is refused as
        // well as negative.
        if (picture.size.x <= 0 || picture.size.y <= 0)
          throw DataError(where + " picture " + ref + ": sizes must be positive");
        ad.pictures.push_back(picture);
      }
    }
    out->creatives.push_back(std::move(ad));
  }
  if (auto look = j.find("look"); look != j.end()) {
    if (!look->is_object()) throw DataError(file + ": \"look\" must be an object");
    // Pairs each JSON key with the AdLook member it fills, so one loop serves them all. A key left
    // out keeps its member's default SpriteRef, and keys outside this table are ignored.
    const std::pair<const char*, SpriteRef AdLook::*> parts[] = {
        {"card", &AdLook::card},           {"button", &AdLook::button},   {"close", &AdLook::close},
        {"closeIcon", &AdLook::closeIcon}, {"barBack", &AdLook::barBack}, {"barFill", &AdLook::barFill}};
    for (auto [key, member] : parts)
      if (look->contains(key))
        out->look.*member = SpriteOf(TextOf(*look, key, file + " look"), file + " look", assets);
  }
  return out;
}

}  // namespace engine
