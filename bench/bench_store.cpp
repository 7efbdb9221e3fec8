// What the store costs the game: one write, one read, and the 201 writes of the first-run skin grant,
// on the SQLite file in a temporary folder and, for reference, on the memory store.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace {

// A store file in its own folder under /tmp, removed afterwards.
class TempStore {
 public:
  TempStore() {
    char pattern[] = "/tmp/lasso-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary folder under /tmp");
    _dir = pattern;
    store = engine::SqliteStore::Open(_dir + "/prefs.db");
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::unique_ptr<engine::SqliteStore> store;

 private:
  std::string _dir;
};

// The keys the first run grants: "coin" and the four ownership flags of skins 0..49.
const std::vector<std::string>& GrantKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (int i = 0; i < 50; ++i) {
      std::string n = std::to_string(i);
      for (const char* prefix : {"unlocked-", "bought-", "unlocked-toilet", "bought-toilet"})
        out.push_back(prefix + n);
    }
    return out;
  }();
  return keys;
}

void Grant(engine::KeyValueStore& store) {
  store.SetInt("coin", 0);
  for (const std::string& key : GrantKeys()) store.SetInt(key, 1);
}

void SetInt(benchmark::State& state, engine::KeyValueStore& store) {
  int value = 0;
  for (auto _ : state) store.SetInt("coin", ++value);
}

void GetInt(benchmark::State& state, engine::KeyValueStore& store) {
  store.SetInt("coin", 120);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("coin"));
}

// The grant on an empty store, as on a first run; the emptying is not timed.
void StartupGrant(benchmark::State& state, engine::KeyValueStore& store) {
  for (auto _ : state) {
    state.PauseTiming();
    store.DeleteAll();
    state.ResumeTiming();
    Grant(store);
  }
  state.SetItemsProcessed(state.iterations() * (1 + static_cast<int64_t>(GrantKeys().size())));
}

void BM_SqliteSetInt(benchmark::State& state) {
  TempStore temp;
  SetInt(state, *temp.store);
}
void BM_SqliteGetInt(benchmark::State& state) {
  TempStore temp;
  GetInt(state, *temp.store);
}
void BM_SqliteStartupGrant(benchmark::State& state) {
  TempStore temp;
  StartupGrant(state, *temp.store);
}

// Save() after a grant: checkpoint plus fsyncs, what a flush at a level end costs.
void BM_SqliteSave(benchmark::State& state) {
  TempStore temp;
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    temp.store->SetInt("coin", ++value);
    state.ResumeTiming();
    temp.store->Save();
  }
}

// Opening a store that holds the grant (the integrity check runs every time).
void BM_SqliteOpen(benchmark::State& state) {
  TempStore temp;
  Grant(*temp.store);
  std::string path = temp.store->Path();
  temp.store.reset();
  for (auto _ : state) benchmark::DoNotOptimize(engine::SqliteStore::Open(path));
}

void BM_MemorySetInt(benchmark::State& state) {
  engine::MemoryStore store;
  SetInt(state, store);
}
void BM_MemoryGetInt(benchmark::State& state) {
  engine::MemoryStore store;
  GetInt(state, store);
}
void BM_MemoryStartupGrant(benchmark::State& state) {
  engine::MemoryStore store;
  StartupGrant(state, store);
}

}  // namespace

BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStartupGrant)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemorySetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryGetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryStartupGrant)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
