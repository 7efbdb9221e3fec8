// A store's Entries() as plain (key, type name, value text) rows, which gtest compares and prints whole.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine::test {

using Listing = std::vector<std::tuple<std::string, std::string, std::string>>;

inline Listing ListingOf(KeyValueStore& store) {
  Listing out;
  for (const PrefEntry& e : store.Entries()) out.emplace_back(e.key, PrefTypeName(e.type), e.value);
  return out;
}

}  // namespace engine::test
