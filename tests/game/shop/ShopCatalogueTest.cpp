// The skin catalogues: the authored ones (more entries than the start-up grant owns, skins that the
// character skeleton has, prices rising with the id), lookups at and past the ends, and broken
// entries refused with the file, the entry and the field named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "game/shop/ShopItemData.h"
#include "game/shop/ShopToiletData.h"

namespace {

using nlohmann::json;

// The price checks compare neighbours, so they hold for a catalogue of any length and need no edit
// when skins are added.
TEST(ShopCatalogueTest, TheAuthoredCataloguesLeaveSkinsToWinAndPriceThemUpward) {
  engine::Assets assets(LASSO_TEST_DATA);
  auto characters = assets.Load<ShopItemData>("shop/characters.json");
  auto ropes = assets.Load<ShopToiletData>("shop/ropes.json");
  auto skeleton = assets.Load<engine::SkeletonData>("skeletons/character.json");
  // Strictly more than 50, since ids 0-49 are 50 entries: a list of exactly 50 would leave nothing
  // locked.
  EXPECT_GT(characters->Count(), 50) << "ids 0-49 are owned from the first start";
  EXPECT_GT(ropes->Count(), 50);
  EXPECT_EQ(characters->GetItem(0)->skinId, "boy") << "the starter is the skin a fresh character wears";
  EXPECT_EQ(characters->GetItem(0)->price, 0);
  EXPECT_EQ(ropes->GetToiletItem(0)->price, 0);
  // Starts at 1 because each id is compared with the one before it. The comparison is strict, so
  // two equal prices fail, and with entry 0 at price 0 every later price must be above zero.
  for (int id = 1; id < characters->Count(); ++id) {
    EXPECT_GT(characters->GetItem(id)->price, characters->GetItem(id - 1)->price) << "character " << id;
    EXPECT_NE(skeleton->FindSkin(characters->GetItem(id)->skinId), nullptr);
  }
  for (int id = 1; id < ropes->Count(); ++id)
    EXPECT_GT(ropes->GetToiletItem(id)->price, ropes->GetToiletItem(id - 1)->price) << "rope " << id;
  for (const auto& e : characters->data) EXPECT_TRUE(e.itemThumb) << e.name;
  for (const auto& e : ropes->data) EXPECT_TRUE(e.itemThumb) << e.name;
}

TEST(ShopCatalogueTest, LookupsOutsideTheListFindNothing) {
  engine::Assets assets(LASSO_TEST_DATA);
  auto characters = assets.Load<ShopItemData>("shop/characters.json");
  auto ropes = assets.Load<ShopToiletData>("shop/ropes.json");
  // Counts come from the loaded files, so the bounds follow the catalogue: n - 1 is the last valid
  // id and n the first invalid one.
  const int n = characters->Count(), m = ropes->Count();
  EXPECT_EQ(characters->GetItem(-1), nullptr);
  EXPECT_EQ(characters->GetItem(n), nullptr);
  // Compares addresses, not contents: the lookup must return the element inside the list itself,
  // not a copy.
  EXPECT_EQ(characters->GetItem(n - 1), &characters->data.back());
  EXPECT_EQ(ropes->GetToiletItem(-1), nullptr);
  EXPECT_EQ(ropes->GetToiletItem(m), nullptr);
  EXPECT_EQ(ropes->GetToiletItem(m - 1), &ropes->data.back());
}

TEST(ShopCatalogueTest, BrokenEntriesAreRefusedNamingTheFieldAtFault) {
  const json character = {
      {"name", "Boy"}, {"itemThumb", "sprites/shop.json#char_boy"}, {"skinId", "boy"}, {"price", 0}};
  // A braced JSON list becomes an object only when each element is a pair starting with a string,
  // so the two colour strings here stay an array.
  const json rope = {{"name", "Sunset"},
                     {"itemThumb", "sprites/shop.json#rope_1"},
                     {"type", "color"},
                     {"colors", {"#ff0000", "#0000ff"}},
                     {"price", 10}};
  // Takes the entry by value, so the valid base entries stay intact and the edits can be nested:
  // the material rope case first changes the type, then removes the colours.
  auto with = [](json entry, const std::string& field, json value) {
    // A null value means "remove the field", so this helper cannot store an explicit null. Any
    // other value replaces the field or adds it, which is how the unknown 'colour' gets in.
    if (value.is_null())
      entry.erase(field);
    else
      entry[field] = value;
    return entry;
  };
  struct Case {
    const char* what;
    bool isRope;
    json file;
    // Entries are counted from 0: the broken gradient follows a valid rope, so the error must say
    // rope 1.
    const char* message;  // a part of the error
  } cases[] = {
      {"a skin the skeleton lacks",
       false,
       {{"skeleton", "skeletons/character.json"}, {"data", {character, with(character, "skinId", "dragon")}}},
       "characters.json: character 1, field 'skinId': skeletons/character.json has no skin 'dragon'"},
      {"no skeleton named", false, {{"data", {character}}}, "field 'skeleton'"},
      {"a negative price",
       false,
       {{"skeleton", "skeletons/character.json"}, {"data", {with(character, "price", -5)}}},
       "character 0, field 'price'"},
      {"a thumbnail the sheet lacks",
       false,
       {{"skeleton", "skeletons/character.json"},
        {"data", {with(character, "itemThumb", "sprites/shop.json#nope")}}},
       "character 0, field 'itemThumb'"},
      {"an unknown field",
       false,
       {{"skeleton", "skeletons/character.json"}, {"data", {with(character, "colour", "red")}}},
       "character 0: unknown field 'colour'"},
      {"an unknown rope type", true, {{"data", {with(rope, "type", "glow")}}}, "rope 0, field 'type'"},
      {"a material rope without materials",
       true,
       {{"data", {with(with(rope, "type", "material"), "colors", nullptr)}}},
       "rope 0, field 'materials'"},
      {"a colour rope with a broken gradient",
       true,
       {{"data", {rope, with(rope, "colors", "greenish")}}},
       "rope 1, field 'colors'"},
      {"a colour rope carrying materials",
       true,
       {{"data", {with(rope, "materials", json::array({"Default"}))}}},
       "rope 0, field 'materials'"},
      {"no list", true, {{"entries", json::array()}}, "expected { \"data\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Assets assets(LASSO_TEST_DATA);
    // Only the path reported in errors; the JSON being parsed comes from the case.
    const std::string file = c.isRope ? "shop/ropes.json" : "shop/characters.json";
    try {
      if (c.isRope)
        ShopToiletData::FromJson(c.file, file, assets);
      else
        ShopItemData::FromJson(c.file, file, assets);
      // Reached only when the parser throws nothing. It records a failure without stopping, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      // Matches a part of the text, so wording around it may change, but the entry and field names
      // may not. An exception of another type is not caught here and ends the whole test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
}

}  // namespace
