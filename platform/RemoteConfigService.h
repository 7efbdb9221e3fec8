// The remote-configuration service: settings the operators change without a release, fetched from a
// source, held as "fetched" until activated, then read as text by key. IRemoteConfigService is the
// contract the game talks to; CurlRemoteConfigService (its own file) is the implementation here.
//
// Requests answer with futures that are fulfilled on the service's worker thread: a fetch that fails
// holds a RemoteConfigError, one cut short by Shutdown a RemoteConfigCanceled. Reads never block on a
// fetch under way.
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

// What the service tells of its last fetch.
struct ConfigInfo {
  using TimePoint = std::chrono::system_clock::time_point;
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // Pending: under way, or none yet
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;  // meaningful on Failure
  TimePoint throttledEndTime{};  // on Failure with Throttled: when fetches reach the source again
  TimePoint fetchTime{};         // when the values last fetched came from the source (epoch: never)
};

enum class ValueSource { Static, Default, Remote };

// One value as text, with where it came from (Static: the key is known nowhere, the text is empty).
struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;

  // The service's boolean reading: 1, true, t, yes, y, on are true; 0, false, f, no, n, off and the
  // empty text are false (letter case ignored); any other text has no boolean reading.
  std::optional<bool> BooleanValue() const;
};

// An in-app default as the game hands it over; stored as text like any other value.
using ConfigDefault = std::variant<std::string, int64_t, double, bool>;

// A fetch or activation that did not succeed; what() says why, for logs.
struct RemoteConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A request cut short because the service shut down.
struct RemoteConfigCanceled : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;

  // Fetches from the source unless the values fetched last are younger than `cacheExpiration`;
  // may be refused as throttled. The values wait for ActivateAsync.
  virtual std::shared_future<void> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
  // The same with the service's own default cache lifetime.
  virtual std::shared_future<void> FetchAsync() = 0;
  // Makes the fetched values the ones read; true when that changed anything.
  virtual std::shared_future<bool> ActivateAsync() = 0;
  virtual std::shared_future<void> SetDefaultsAsync(std::map<std::string, ConfigDefault> defaults) = 0;

  // An activated value, else the in-app default, else an empty Static value. Thread-safe.
  virtual ConfigValue GetValue(std::string_view key) const = 0;
  // Every key that has an activated value or an in-app default, sorted. Thread-safe.
  virtual std::vector<std::string> Keys() const = 0;
  virtual ConfigInfo Info() const = 0;

  // Cuts short the transfer under way; it and every request not yet answered, or made later, end
  // as canceled. Returns once no request is being worked on.
  virtual void Shutdown() = 0;
};

// "2026-12-24 14:05:09 UTC": how the game's log lines print the service's times.
std::string FormatConfigTime(ConfigInfo::TimePoint time);

// The values a service holds, each as text: those fetched (waiting for activation), the active ones
// and the in-app defaults. Not locked: a service with threads guards it with its own mutex.
struct RemoteConfigValues {
  using Values = std::map<std::string, std::string>;
  using TimePoint = ConfigInfo::TimePoint;
  Values fetched, active, defaults;
  TimePoint fetchedTime{}, activeTime{};  // when they came from the source (epoch: never)

  // Makes the fetched values the active ones; true when that changed anything.
  bool Activate();
  void SetDefaults(const std::map<std::string, ConfigDefault>& values);
  // An active value, else the default, else an empty Static value.
  ConfigValue Get(std::string_view key) const;
  // Every key with an active value or a default, sorted.
  std::vector<std::string> Keys() const;
};

// A source's answer as the game's values: a flat JSON object of texts, numbers and booleans, each
// kept as text. Throws RemoteConfigError saying what is wrong with any other answer.
std::map<std::string, std::string> ParseConfigValues(const std::string& body);

// An in-app default as the text it is read as.
std::string ConfigDefaultText(const ConfigDefault& value);

}  // namespace engine
