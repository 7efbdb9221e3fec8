// The store the running game reads and writes, reachable from anywhere like the platform's own
// preferences. The program (or a test harness) installs a store with Use(); until then an
// in-memory store stands in, so nothing ever writes through a dangling store.
#pragma once

#include "engine/store/KeyValueStore.h"

namespace engine {

class Prefs {
 public:
  // The store is not owned; pass nullptr to go back to the built-in memory store.
  static void Use(KeyValueStore* store);
  static KeyValueStore& Store();

  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Save() { Store().Save(); }
};

// Installs a store for the lifetime of a scope (tests), restoring the previous one after.
class ScopedPrefs {
 public:
  explicit ScopedPrefs(KeyValueStore& store);
  ~ScopedPrefs();
  ScopedPrefs(const ScopedPrefs&) = delete;
  ScopedPrefs& operator=(const ScopedPrefs&) = delete;

 private:
  KeyValueStore* _previous;
};

}  // namespace engine
