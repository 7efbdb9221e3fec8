// An in-memory KeyValueStore for tests and throwaway runs; same reading rules as the persistent one.
#pragma once

#include <map>
#include <optional>
#include <variant>

#include "engine/store/KeyValueStore.h"

namespace engine {

class MemoryStore : public KeyValueStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void BeginBatch() override;
  void CommitBatch() override;
  void RollbackBatch() override;
  void Save() override {}
  std::vector<PrefEntry> Entries() override;

 private:
  using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;
  Values _values;
  std::optional<Values> _beforeBatch;  // what a rollback restores; set while a batch is open
};

}  // namespace engine
