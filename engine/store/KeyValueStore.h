// The persistent key–value store: 32-bit integers, 32-bit floats and strings under text keys.
// A missing key (or a key holding another type) reads as the caller's default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };

const char* PrefTypeName(PrefType type);  // "int", "float", "string"

struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  std::string value;  // the value as text: decimal integer, shortest round-trip float, or the string
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;

  // A write has reached the store when it returns; a crash afterwards does not lose it.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // A batch is one commit for a group of writes: after a crash, or a write or commit the store refuses,
  // it holds all of the group or none of it. Reads inside see the group's writes. Batches do not nest
  // here (Prefs::Batch joins inner ones to the outermost). CommitBatch throws when the store refuses
  // it, and has then rolled the group back; RollbackBatch never throws and does nothing outside one.
  virtual void BeginBatch() = 0;
  virtual void CommitBatch() = 0;
  virtual void RollbackBatch() = 0;

  // Pushes everything written so far to permanent storage (survives a power cut, not just a crash).
  virtual void Save() = 0;

  // Every stored key, sorted by key.
  virtual std::vector<PrefEntry> Entries() = 0;
};

}  // namespace engine
