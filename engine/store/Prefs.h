// The store the running game reads and writes, reachable from anywhere like the platform's own
// preferences. The program (or a test harness) installs a store with Use(); until then an
// in-memory store stands in, so nothing ever writes through a dangling store.
//
// A store that refuses a write (a full disk, its file or folder gone) has lost the player's progress
// from then on: the first refusal is kept as Failure(), every later write through Prefs is refused
// with it, and the program stops at the end of the frame instead of playing on unsaved.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A write the store refused, or any write after one.
class StoreFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Prefs {
 public:
  // The store is not owned; pass nullptr to go back to the built-in memory store. Clears Failure().
  static void Use(KeyValueStore* store);
  static KeyValueStore& Store();

  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // Runs `writes` as one commit: the store keeps all of them or, when they throw or the commit is
  // refused, none. A batch inside another joins it, so only the outermost commits. A Save() inside
  // waits for the commit.
  static void Batch(const std::function<void()>& writes);

  // Why the store refused a write ("Store file …: cannot write "coin": database or disk is full"),
  // or "" while every write has been kept.
  static const std::string& Failure();

 private:
  static void Write(const std::function<void(KeyValueStore&)>& write);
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
