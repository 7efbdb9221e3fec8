// The reading and writing rules every KeyValueStore keeps, run against each store the game can use, so
// the memory store that tests run on behaves exactly like the file the player's progress lives in.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/PrefText.h"
#include "engine/store/SqliteStore.h"
// Test helpers of this folder.
#include "engine/store/Listing.h"
#include "engine/store/TempDir.h"

namespace engine {
namespace {

using test::Listing;
using test::ListingOf;
using test::TempDir;

// Holds a list of store makers and runs every contract test once per maker, so a rule that one
// store breaks fails under that store's name. The fixture builds its store in SetUp from the
// current maker and a TempDir, and the tests reach it only through the KeyValueStore interface.
// Put writes a value through the setter matching its type, ExpectHolds reads it back through all
// three getters, and ListingOf turns the whole content into rows that can be compared at once.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

// gtest finds this by argument-dependent lookup and prints the name as the test parameter; without
// it the struct would show as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// Names become test name suffixes, so they must be unique and use only letters, digits and
// underscores. The memory maker ignores the directory; the other keeps its file inside it.
const StoreKind kStores[] = {
    {"Memory", [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
    {"Sqlite", [](const TempDir& dir) { return SqliteStore::Open(dir.File("prefs.db")); }},
};

class KeyValueStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { store = GetParam().make(dir); }
  // Declared before store because members are destroyed in reverse order: the store goes first,
  // while its directory object still exists.
  TempDir dir;
  std::unique_ptr<KeyValueStore> store;
};

using Value = std::variant<int, float, std::string>;

// get_if gives null unless the variant holds that type, so exactly one setter runs.
void Put(KeyValueStore& store, std::string_view key, const Value& value) {
  if (auto* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  else if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  else store.SetString(key, std::get<std::string>(value));
}

// key reads back as value through its own type, and as the caller's default through the other two.
void ExpectHolds(KeyValueStore& store, std::string_view key, const Value& value) {
  SCOPED_TRACE("key \"" + std::string(key) + "\"");
  EXPECT_TRUE(store.HasKey(key));
  auto* i = std::get_if<int>(&value);
  auto* f = std::get_if<float>(&value);
  auto* s = std::get_if<std::string>(&value);
  // The defaults are deliberately not 0 or "", so a store that answers a mismatched read with a
  // zero value fails. For 42 the three reads must give 42, -9.5 and "default".
  EXPECT_EQ(store.GetInt(key, -99), i ? *i : -99);
  EXPECT_EQ(store.GetFloat(key, -9.5f), f ? *f : -9.5f);
  EXPECT_EQ(store.GetString(key, "default"), s ? *s : "default");
}

TEST_P(KeyValueStoreContract, AbsentKeyReadsTheCallersDefault) {
  EXPECT_EQ(store->GetInt("Level"), 0);
  EXPECT_EQ(store->GetInt("coin", 7), 7);
  EXPECT_EQ(store->GetFloat("volume"), 0.0f);
  EXPECT_EQ(store->GetFloat("volume", 0.75f), 0.75f);
  EXPECT_EQ(store->GetString("name"), "");
  EXPECT_EQ(store->GetString("name", "guest"), "guest");
  EXPECT_FALSE(store->HasKey("Level"));
  EXPECT_TRUE(store->Entries().empty());
}

TEST_P(KeyValueStoreContract, ReadingAsAnotherTypeGivesTheDefault) {
  const Value values[] = {42, 1.5f, std::string("text")};
  for (const Value& value : values) {
    // The variant's index keeps the keys apart: key0 is the int, key1 the float, key2 the string.
    std::string key = "key" + std::to_string(value.index());
    Put(*store, key, value);
    ExpectHolds(*store, key, value);
  }
}

TEST_P(KeyValueStoreContract, OverwriteReplacesValueAndType) {
  const Value first[] = {1, 1.5f, std::string("one")};
  const Value second[] = {2, 2.5f, std::string("two")};
  for (const Value& from : first) {
    for (const Value& to : second) {
      // Covers all nine type pairs, same type included; from0to2, for example, goes from int to
      // string.
      std::string key = "from" + std::to_string(from.index()) + "to" + std::to_string(to.index());
      Put(*store, key, from);
      Put(*store, key, to);
      ExpectHolds(*store, key, to);
    }
  }
  // Nine keys written twice must leave nine entries: an overwrite that kept the old value beside
  // one of another type would list more.
  EXPECT_EQ(store->Entries().size(), 9u);
}

TEST_P(KeyValueStoreContract, DeleteKeyRemovesOnlyThatKey) {
  store->SetInt("coin", 120);
  store->SetString("CharactorSkin", "3");
  store->DeleteKey("coin");
  EXPECT_FALSE(store->HasKey("coin"));
  EXPECT_EQ(store->GetInt("coin", -1), -1);
  EXPECT_EQ(store->GetString("CharactorSkin"), "3");
  store->DeleteKey("never-written");  // no effect, no failure
  EXPECT_EQ(ListingOf(*store), (Listing{{"CharactorSkin", "string", "3"}}));
}

TEST_P(KeyValueStoreContract, DeleteAllEmptiesTheStoreAndItStaysUsable) {
  store->SetInt("Level", 12);
  store->SetFloat("volume", 0.5f);
  store->SetString("name", "x");
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_FALSE(store->HasKey("Level"));
  EXPECT_EQ(store->GetInt("Level"), 0);
  // A write after the wipe shows that DeleteAll clears the content without closing the store.
  store->SetInt("LastLevel", -1);
  EXPECT_EQ(store->GetInt("LastLevel"), -1);
}

TEST_P(KeyValueStoreContract, EntriesListsEveryKeyInByteOrderWithTypeAndText) {
  // Written out of order; byte order puts digits before capitals before lower case, and the UTF-8 bytes
  // of "é" (0xC3 0xA9) after every ASCII character.
  store->SetString("é", "accent");
  store->SetInt("b", -7);
  store->SetFloat("a b", 0.1f);
  store->SetFloat("ab", 3.0f);
  store->SetInt("9", 9);
  store->SetFloat("B", 1e30f);
  store->SetString("~", "x y");
  store->SetInt("10", 10);
  store->SetString("", "empty key");
  store->SetInt("a", 0);
  // Keys compare as text, so "10" precedes "9", and a prefix precedes its extensions: "a", then "a
  // b" (space is 0x20), then "ab". Floats are listed in short form: 3.0f as "3", 1e30f as "1e+30".
  Listing expected = {
      {"", "string", "empty key"}, {"10", "int", "10"},     {"9", "int", "9"},  {"B", "float", "1e+30"},
      {"a", "int", "0"},           {"a b", "float", "0.1"}, {"ab", "float", "3"}, {"b", "int", "-7"},
      {"~", "string", "x y"},      {"é", "string", "accent"},
  };
  EXPECT_EQ(ListingOf(*store), expected);
}

TEST_P(KeyValueStoreContract, AwkwardTextWorksAsKeyAndValue) {
  // The explicit length 10 keeps the zero byte and what follows it; without it the string would
  // end at "nul" and repeat the entry before. That neighbour also exposes a store that cuts keys
  // at a zero byte.
  const std::string texts[] = {
      "it's",
      "\"double\"",
      "'); DROP TABLE prefs; --",
      "?1 :key @x $y %_*",
      "ключ",
      "🙂 emoji",
      "",
      "nul",
      std::string("nul\0inside", 10),
      "line\nbreak\ttab",
      std::string(65536, 'z'),
  };
  Listing expected;
  for (const std::string& text : texts) {
    store->SetString(text, text);
    expected.emplace_back(text, "string", text);
  }
  // std::string compares chars as unsigned bytes, so this sort gives the byte order Entries() must
  // keep, non-ASCII keys included.
  std::sort(expected.begin(), expected.end());
  // Reads start only after all the writes, so a key that overwrote another one shows up here.
  for (const std::string& text : texts) ExpectHolds(*store, text, text);
  EXPECT_EQ(ListingOf(*store), expected);
}

TEST_P(KeyValueStoreContract, IntsKeepTheirFull32BitRange) {
  const int values[] = {std::numeric_limits<int>::min(), -1, 0, 1, std::numeric_limits<int>::max()};
  for (int value : values) {
    std::string key = "int" + std::to_string(value);
    store->SetInt(key, value);
    EXPECT_EQ(store->GetInt(key), value);
  }
  // '-' (0x2D) sorts before the digits, so the negative keys come first, and "int-1" precedes
  // "int-2147483648" because the order is textual, not numeric.
  EXPECT_EQ(ListingOf(*store), (Listing{{"int-1", "int", "-1"},
                                        {"int-2147483648", "int", "-2147483648"},
                                        {"int0", "int", "0"},
                                        {"int1", "int", "1"},
                                        {"int2147483647", "int", "2147483647"}}));
}

TEST_P(KeyValueStoreContract, FloatsComeBackBitForBit) {
  using limits = std::numeric_limits<float>;
  const float values[] = {0.1f,          -0.0f,           0.0f,
                          3.14159265f,   16777216.0f,     limits::max(),
                          limits::lowest(), limits::min(), limits::denorm_min(),
                          limits::infinity(), -limits::infinity(), limits::quiet_NaN()};
  for (size_t i = 0; i < std::size(values); ++i) {
    std::string key = "f" + std::to_string(i);
    store->SetFloat(key, values[i]);
    // 123 is not among the values, so a lost entry cannot pass for a stored one.
    float back = store->GetFloat(key, 123.0f);
    // NaN equals nothing, itself included, so only its being NaN is checked. The others compare as
    // bits because == would accept 0.0f where -0.0f was stored.
    if (std::isnan(values[i]))
      EXPECT_TRUE(std::isnan(back)) << key;
    else
      EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(values[i])) << key << " = " << values[i];
  }
  std::vector<PrefEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), std::size(values));
  for (const PrefEntry& entry : entries) {
    // The index comes from the key because entries arrive in byte order, not in writing order:
    // with twelve values, f10 and f11 come before f2.
    size_t i = std::stoul(entry.key.substr(1));
    EXPECT_EQ(entry.type, PrefType::Float);
    EXPECT_EQ(entry.value, FloatText(values[i])) << entry.key;
  }
}

TEST_P(KeyValueStoreContract, ABatchKeepsAllOfItsWritesOrNone) {
  store->SetInt("coin", 9000);
  store->SetInt("TotalSpent", 50);
  const Listing before = ListingOf(*store);
  // Leaves its batch open so the caller can end it either way. It mixes an overwrite, a new key
  // and the deletion of an absent key, so a rollback must both restore old values and remove new
  // keys.
  auto purchase = [&] {
    store->BeginBatch();
    store->SetInt("coin", 950);
    store->SetInt("bought-51", 1);
    store->SetInt("TotalSpent", 8100);
    store->DeleteKey("gone");
    EXPECT_EQ(store->GetInt("coin"), 950) << "reads inside a batch see its writes";
    EXPECT_EQ(store->GetInt("bought-51"), 1);
  };
  purchase();
  store->RollbackBatch();
  EXPECT_EQ(ListingOf(*store), before) << "a rolled-back batch leaves nothing";
  store->RollbackBatch();  // with none open: nothing happens
  EXPECT_EQ(ListingOf(*store), before);

  purchase();
  store->CommitBatch();
  EXPECT_EQ(ListingOf(*store),
            (Listing{{"TotalSpent", "int", "8100"}, {"bought-51", "int", "1"}, {"coin", "int", "950"}}));
  // The commit closed the batch, so this rollback has nothing to undo.
  store->RollbackBatch();
  EXPECT_EQ(store->GetInt("coin"), 950) << "a committed batch is not rolled back by a later call";
}

// The name function makes each test end in its store's name instead of an index.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContract, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
