#include "engine/store/Prefs.h"

#include <utility>

#include "engine/store/MemoryStore.h"

namespace engine {
namespace {
KeyValueStore* gStore = nullptr;
std::string gFailure;  // the first write the current store refused
int gBatchDepth = 0;   // batches open on the current store
bool gSaveAfterBatch = false;  // a Save() asked for inside a batch, done once it has committed

void Install(KeyValueStore* store) {
  gStore = store;
  gFailure.clear();
  gBatchDepth = 0;
  gSaveAfterBatch = false;
}
}  // namespace

void Prefs::Use(KeyValueStore* store) { Install(store); }

KeyValueStore& Prefs::Store() {
  // Lives on between switches, so its values reappear after Use(nullptr).
  static MemoryStore fallback;
  return gStore ? *gStore : fallback;
}

const std::string& Prefs::Failure() { return gFailure; }

void Prefs::Write(const std::function<void(KeyValueStore&)>& write) {
  // After one refusal the store may hold half of what the game meant: nothing more goes in.
  if (!gFailure.empty()) throw StoreFailure(gFailure);
  try {
    write(Store());
  } catch (const std::exception& e) {
    gFailure = e.what();
    throw StoreFailure(gFailure);
  }
}

void Prefs::SetInt(std::string_view key, int value) {
  Write([&](KeyValueStore& s) { s.SetInt(key, value); });
}
void Prefs::SetFloat(std::string_view key, float value) {
  Write([&](KeyValueStore& s) { s.SetFloat(key, value); });
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  Write([&](KeyValueStore& s) { s.SetString(key, value); });
}
void Prefs::DeleteKey(std::string_view key) {
  Write([&](KeyValueStore& s) { s.DeleteKey(key); });
}
void Prefs::DeleteAll() {
  Write([](KeyValueStore& s) { s.DeleteAll(); });
}
void Prefs::Save() {
  if (gBatchDepth > 0) {  // a file cannot be synced half way through a transaction
    gSaveAfterBatch = true;
    return;
  }
  Write([](KeyValueStore& s) { s.Save(); });
}

void Prefs::Batch(const std::function<void()>& writes) {
  if (gBatchDepth > 0) {
    writes();
    return;
  }
  Write([](KeyValueStore& s) { s.BeginBatch(); });
  gBatchDepth = 1;
  try {
    writes();
  } catch (...) {
    gBatchDepth = 0;
    gSaveAfterBatch = false;
    Store().RollbackBatch();
    throw;
  }
  gBatchDepth = 0;
  Write([](KeyValueStore& s) { s.CommitBatch(); });
  if (std::exchange(gSaveAfterBatch, false)) Save();
}

ScopedPrefs::ScopedPrefs(KeyValueStore& store) : _previous(gStore) { Install(&store); }
ScopedPrefs::~ScopedPrefs() { Install(_previous); }

}  // namespace engine
