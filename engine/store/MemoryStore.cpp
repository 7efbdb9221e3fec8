/*
 * Keeps each key in one sorted map of variants, so a key has a single type at a time and a read as
 * another type falls back to the default. Writes change the live map directly, even inside a
 * batch, so reads see them at once. BeginBatch sets a full copy aside, which CommitBatch discards
 * and RollbackBatch puts back.
 */
#include "engine/store/MemoryStore.h"

#include "engine/store/PrefText.h"

namespace engine {

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) {
  auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) {
  auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto it = _values.find(key);
  if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
  return std::get<std::string>(it->second);
}

// Overwriting replaces the type too: after SetInt("coin", 5) and SetString("coin", "x"),
// GetInt("coin", 7) returns 7.
void MemoryStore::SetInt(std::string_view key, int value) { _values.insert_or_assign(std::string(key), value); }
void MemoryStore::SetFloat(std::string_view key, float value) { _values.insert_or_assign(std::string(key), value); }
void MemoryStore::SetString(std::string_view key, std::string_view value) {
  _values.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryStore::HasKey(std::string_view key) { return _values.find(key) != _values.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  // Erasing by iterator avoids building a std::string for the key; a missing key changes nothing.
  if (it != _values.end()) _values.erase(it);
}

void MemoryStore::DeleteAll() { _values.clear(); }

// A copy of the few hundred keys of a player's progress costs microseconds, far less than a commit.
void MemoryStore::BeginBatch() { _beforeBatch = _values; }
void MemoryStore::CommitBatch() { _beforeBatch.reset(); }

void MemoryStore::RollbackBatch() {
  if (!_beforeBatch) return;
  _values = std::move(*_beforeBatch);
  // A moved-from optional still counts as set, so without this reset a second rollback would
  // replace the values with the moved-from map.
  _beforeBatch.reset();
}

std::vector<PrefEntry> MemoryStore::Entries() {
  std::vector<PrefEntry> out;
  // The map iterates in byte order of its keys, so the list needs no sort.
  for (const auto& [key, value] : _values) {
    if (auto* i = std::get_if<int>(&value)) out.push_back({key, PrefType::Int, std::to_string(*i)});
    else if (auto* f = std::get_if<float>(&value)) out.push_back({key, PrefType::Float, FloatText(*f)});
    else out.push_back({key, PrefType::String, std::get<std::string>(value)});
  }
  return out;
}

}  // namespace engine
