/*
 * Builds the rope catalogue from JSON and looks entries up by position. Each entry's type is read
 * first, since it decides whether materials or colors is required and which of the two is refused.
 * The helpers turn field errors into DataErrors that name the entry, and the first one ends the
 * load, so no partial catalogue gets out.
 */
#include "game/shop/ShopToiletData.h"

#include "engine/core/DataError.h"
#include "engine/core/FieldTraits.h"
#include "game/shop/CatalogueFields.h"

using engine::DataError;
using nlohmann::json;

const ShopToiletInfo* ShopToiletData::GetToiletItem(int id) const {
  // Count is signed, so for an empty list the bound is -1 and every id gives null.
  if (id < 0 || id > Count() - 1) return nullptr;
  return &data[id];
}

namespace {

// A missing type, one that is not a string and an unknown word all fall through to the same error;
// there is no default kind.
RopeTextureType TypeOf(const json& e, const std::string& where) {
  auto it = e.find("type");
  if (it != e.end() && it->is_string()) {
    if (*it == "color") return RopeTextureType::color;
    if (*it == "material") return RopeTextureType::material;
  }
  throw DataError(where + ", field 'type': expected \"color\" or \"material\"");
}

std::vector<engine::Material> MaterialsOf(const json& e, const std::string& where, engine::Assets& assets) {
  auto it = e.find("materials");
  // An empty list is refused too, as it would leave the line with no material to draw with.
  if (it == e.end() || !it->is_array() || it->empty())
    throw DataError(where + ", field 'materials': a material skin needs a list of materials");
  engine::LoadContext ctx;
  ctx.assets = &assets;
  try {
    // Parse yields a maker, which is called at once with an empty build context: the catalogue
    // needs the finished materials now, not when some object is built.
    return engine::FieldTraits<std::vector<engine::Material>>::Parse(*it, ctx)(engine::BuildContext{});
  } catch (const engine::FieldError& err) {
    throw DataError(where + ", field 'materials': " + err.what());
  }
}

engine::Gradient ColorsOf(const json& e, const std::string& where) {
  auto it = e.find("colors");
  if (it == e.end()) throw DataError(where + ", field 'colors': a colour skin needs a gradient");
  try {
    return engine::FieldTraits<engine::Gradient>::Value(*it);
  } catch (const engine::FieldError& err) {
    throw DataError(where + ", field 'colors': " + err.what());
  }
}

}  // namespace

std::shared_ptr<const ShopToiletData> ShopToiletData::FromJson(const json& j, const std::string& file,
                                                               engine::Assets& assets) {
  const json& list = CatalogueFields::EntryList(j, file, {"data"});
  auto out = std::make_shared<ShopToiletData>();
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    const std::string where = file + ": rope " + std::to_string(i);
    if (!e.is_object()) throw DataError(where + ": expected an object");
    CatalogueFields::CheckKeys(e, where, {"name", "itemThumb", "type", "materials", "colors", "price"});
    ShopToiletInfo info;
    info.name = CatalogueFields::Name(e, where, "name");
    info.itemThumb = CatalogueFields::Thumb(e, where, assets);
    info.type = TypeOf(e, where);
    // Each kind carries only what it applies: a stray field of the other kind is a mistake.
    if (info.type == RopeTextureType::material) {
      // Tests only that the key is present, so even "colors": null is refused on a material skin.
      if (e.contains("colors"))
        throw DataError(where + ", field 'colors': a material skin keeps the default gradient");
      info.materials = MaterialsOf(e, where, assets);
    } else {
      if (e.contains("materials"))
        throw DataError(where + ", field 'materials': a colour skin keeps the default materials");
      info.colors = ColorsOf(e, where);
    }
    info.price = CatalogueFields::Price(e, where);
    out->data.push_back(std::move(info));
  }
  return out;
}
