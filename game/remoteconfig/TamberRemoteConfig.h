// Typed reads of the operators' remote settings, each with the caller's local default, and the fetch
// that brings them: a cached fetch at start, an immediate one on demand, activation and the reload of
// the known keys. Until the first fetch of a run has been activated and its keys reloaded, every read
// returns its default, whatever the service still holds from an earlier launch.
//
// Threads: the completion step, the activation and the key reload run on worker threads; getters run
// on the main thread. The key set is replaced whole under a lock, so a reader sees the old set or the
// complete new one. All state is class-wide; ResetForTests() puts it back as at launch.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/log/Log.h"
#include "platform/RemoteConfigService.h"

class TamberRemoteConfig {
 public:
  TamberRemoteConfig() = delete;

  static inline bool InitSuccess = false;  // set by RemoteConfigFirebaseInit; nothing reads it

  // ---- remote reads: the default unless the key is known since the last reload ----
  static std::string GetStringConfig(const std::string& key, const std::string& defaultValue);
  static bool GetBoolConfig(const std::string& key, bool defaultValue);
  static float GetFloatConfig(const std::string& key, float defaultValue);
  static int GetIntConfig(const std::string& key, int defaultValue);
  // The key's text read as a T (its nlohmann from_json); false, with `result` empty, when the key
  // is unknown, its text empty, or it does not read as a T (that last one logged as an error).
  template <class T>
  static bool GetJsonConfig(const std::string& key, std::optional<T>& result) {
    result.reset();
    if (!IsKnownKey(key)) return false;
    return ReadJson(RemoteText(key), key, result);
  }

  // ---- the local dictionary of a second back end (nothing fills it in this game) ----
  static std::string PlayfabStringConfig(const std::string& key, const std::string& defaultValue);
  static int PlayfabIntConfig(const std::string& key, int defaultVal);
  static float PlayfabFloatConfig(const std::string& key, float defaultVal);
  static bool PlayfabBoolConfig(const std::string& key, bool defaultVal);  // true exactly for the text 1
  template <class T>
  static bool PlayfabJsonConfig(const std::string& key, std::optional<T>& result) {
    result.reset();
    auto it = playfabConfig.find(key);
    if (it == playfabConfig.end()) return false;
    return ReadJson(it->second, key, result);
  }
  template <class T>
  static bool GetTamberJsonConfig(const std::string& key, std::optional<T>& result) {
    return PlayfabJsonConfig(key, result);
  }
  // Where the second back end would store a value (main thread).
  static void SetPlayfabValue(const std::string& key, const std::string& value) { playfabConfig[key] = value; }

  // ---- fetch control ----
  // Fetches with a 6-hour cache lifetime; the future completes once the completion step has run.
  static std::shared_future<void> FetchData();
  // Fetches past the cache, at once; nothing waits for it.
  static void FetchDataNow();
  // Fetch with the default lifetime, activate, reload the keys, log; runs detached.
  static void FetchAndActivateAsync(std::shared_future<void> fetchTask, engine::ConfigInfo info);
  static void ReloadFirebaseKeys();
  static void RemoteConfigFirebaseInit();
  // Hands the local defaults to the service (nothing in the game calls it).
  static void InitRemoteConfigDefaultData();
  static void DebugLog(const std::string& s) { engine::Log::Info(s); }

  // ---- the service and the class-wide state ----
  // Installs the service every read and fetch goes to (nullptr: none, every fetch fails). A
  // service that was installed before is shut down and its work waited for first.
  static void UseService(std::shared_ptr<engine::IRemoteConfigService> service);
  static std::shared_ptr<engine::IRemoteConfigService> Service();
  // Waits until no completion, activation or reload is running or queued (tests, shut-down).
  static void WaitForWorkers();
  // As at launch: no service, no known keys, an empty local dictionary, nothing initialised.
  static void ResetForTests();
  static size_t KnownKeyCount();

 private:
  using Service_t = std::shared_ptr<engine::IRemoteConfigService>;
  static void FetchComplete(const Service_t& service, std::shared_future<void> fetchTask);
  static void Activate(Service_t service, std::shared_future<void> fetchTask, engine::ConfigInfo info);
  static void ReloadKeysFrom(const engine::IRemoteConfigService& service);
  // Runs `work` off the frame loop once `after` (if given) is ready: on a worker thread, or, in a build
  // without threads, in the frame loop (through the main-thread dispatcher, asked each frame).
  static void RunDetached(std::shared_future<void> after, std::function<void()> work);
  static bool IsKnownKey(const std::string& key);
  static std::string RemoteText(const std::string& key);

  template <class T>
  static bool ReadJson(const std::string& text, const std::string& key, std::optional<T>& result) {
    if (text.empty()) return false;
    try {
      result = nlohmann::json::parse(text).get<T>();
      return true;
    } catch (const std::exception& e) {
      engine::Log::Error("GetJsonConfig " + TypeName<T>() + " , key " + key + ", exception: " + e.what());
      result.reset();
      return false;
    }
  }
  template <class T>
  static std::string TypeName() {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(T).name();
    std::free(name);
    return text;
  }

  static inline bool isInit = false;
  static inline std::map<std::string, std::string> playfabConfig;  // main thread only
  static inline std::mutex _keysMutex;                             // guards firebaseRemoteKeys
  static inline std::shared_ptr<const std::set<std::string>> firebaseRemoteKeys =
      std::make_shared<const std::set<std::string>>();
  static inline std::mutex _serviceMutex;  // guards _service
  static inline Service_t _service;
  static inline std::mutex _tasksMutex;  // guards _tasks
  static inline std::vector<std::future<void>> _tasks;
};
