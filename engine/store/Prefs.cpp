/*
 * Routes access through one unowned pointer, with a built-in store behind it when null.
 */
#include "engine/store/Prefs.h"

#include "engine/store/MemoryStore.h"

namespace engine {
namespace {
KeyValueStore* gStore = nullptr;
}

void Prefs::Use(KeyValueStore* store) { gStore = store; }

KeyValueStore& Prefs::Store() {
  // Lives on between switches, so its values reappear after Use(nullptr).
  static MemoryStore fallback;
  return gStore ? *gStore : fallback;
}

ScopedPrefs::ScopedPrefs(KeyValueStore& store) : _previous(gStore) { gStore = &store; }
ScopedPrefs::~ScopedPrefs() { gStore = _previous; }

}  // namespace engine
