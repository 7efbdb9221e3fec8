// The analytics service the game reports to: events with typed parameters and user properties.
// IAnalyticsService is the contract, AnalyticsService the process-wide accessor with the service's own
// event and parameter names, LocalAnalyticsSink the implementation that writes JSON lines to a file.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Integers that may be sent as a 64-bit number. bool is left out: flags go out as the text "true" or
// "false", and a bool slipping in as the number 0 or 1 would be a silent mistake.
template <class T>
concept IntegerValue = std::integral<T> && !std::same_as<T, bool>;

// One event parameter as the service takes it: a name with a 64-bit integer, text or double value.
struct AnalyticsParameter {
  AnalyticsParameter(std::string parameterName, std::string text)
      : name(std::move(parameterName)), value(std::move(text)) {}
  AnalyticsParameter(std::string parameterName, const char* text)
      : name(std::move(parameterName)), value(std::string(text)) {}
  // Any integer widens to 64 bits and any floating-point number to double, so callers never hit an
  // ambiguous overload (int fits both int64_t and double equally well).
  template <IntegerValue T>
  AnalyticsParameter(std::string parameterName, T number)
      : name(std::move(parameterName)), value(static_cast<int64_t>(number)) {}
  template <std::floating_point T>
  AnalyticsParameter(std::string parameterName, T number)
      : name(std::move(parameterName)), value(static_cast<double>(number)) {}

  bool operator==(const AnalyticsParameter&) const = default;

  std::string name;
  std::variant<int64_t, std::string, double> value;
};

// Outcome of the service's check of the libraries it needs before it may send anything.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue) = 0;
  virtual void LogEvent(std::string_view name, std::string_view parameterName,
                        std::string_view parameterValue) = 0;

  // Checks (and on a phone would fix) what the service depends on; may block for a moment, so callers
  // run it off the frame loop. Services with nothing to check are always available.
  virtual DependencyStatus CheckDependencies() { return DependencyStatus::Available; }

  // The messaging service's token-received event: `handler` is given this install's messaging token
  // on the frame loop once it is known. Services without messaging never call it.
  virtual void SubscribeTokenReceived(std::function<void(const std::string& token)> handler) { (void)handler; }
};

// Where game code finds the service, plus the service's predefined event and parameter names.
class AnalyticsService {
 public:
  // The service is not owned and must outlive its use; nullptr goes back to a service that drops
  // everything, so a call never reaches a destroyed service.
  static void Use(IAnalyticsService* service);
  static IAnalyticsService& Current();

  // Predefined events, spelled as the analytics service spells them.
  static constexpr const char* EventAdImpression = "ad_impression";
  static constexpr const char* EventAppOpen = "app_open";
  static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr const char* EventLevelEnd = "level_end";
  static constexpr const char* EventLevelStart = "level_start";
  static constexpr const char* EventLevelUp = "level_up";
  static constexpr const char* EventPostScore = "post_score";
  static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr const char* EventTutorialBegin = "tutorial_begin";
  static constexpr const char* EventTutorialComplete = "tutorial_complete";
  static constexpr const char* EventUnlockAchievement = "unlock_achievement";

  // Predefined parameters.
  static constexpr const char* ParameterAchievementId = "achievement_id";
  static constexpr const char* ParameterAdFormat = "ad_format";
  static constexpr const char* ParameterAdPlatform = "ad_platform";
  static constexpr const char* ParameterAdSource = "ad_source";
  static constexpr const char* ParameterAdUnitName = "ad_unit_name";
  static constexpr const char* ParameterCharacter = "character";
  static constexpr const char* ParameterCurrency = "currency";
  static constexpr const char* ParameterItemName = "item_name";
  static constexpr const char* ParameterLevel = "level";
  static constexpr const char* ParameterLevelName = "level_name";
  static constexpr const char* ParameterScore = "score";
  static constexpr const char* ParameterSuccess = "success";
  static constexpr const char* ParameterValue = "value";
  static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
};

// Installs a service for the lifetime of a scope (tests), restoring the previous one after.
class ScopedAnalyticsService {
 public:
  explicit ScopedAnalyticsService(IAnalyticsService& service);
  ~ScopedAnalyticsService();
  ScopedAnalyticsService(const ScopedAnalyticsService&) = delete;
  ScopedAnalyticsService& operator=(const ScopedAnalyticsService&) = delete;

 private:
  IAnalyticsService* _previous;
};

// The service of this machine: every call becomes one JSON line
//   {"t": unix-ms, "kind": "event"|"user_property"|"attribution", "name": ..., "params": {...}}
// (user properties carry "value" instead of "params") appended to a file in the player's data folder.
// Calls may come from ad-SDK worker threads, so writes are serialised. A file that cannot be opened or
// written is reported once as a warning; the calls after that are dropped, never a crash.
class LocalAnalyticsSink : public IAnalyticsService {
 public:
  // failDependencyCheck makes CheckDependencies report the service unusable (offline and failure runs).
  explicit LocalAnalyticsSink(std::filesystem::path file, bool failDependencyCheck = false);

  // Unusable when told so, when the file could not be opened or written, or when its folder takes no
  // new file (a read-only or full data folder); touches the disk, so run it off the frame loop.
  DependencyStatus CheckDependencies() override;
  // The token is made once per install (random, 128 bits, as hex) and kept in "messaging_token" beside
  // the file; handlers get it through the main-thread dispatcher. Thread-safe.
  void SubscribeTokenReceived(std::function<void(const std::string& token)> handler) override;
  // This install's token; made and stored on first use (empty when it can be neither read nor stored).
  std::string MessagingToken();

  void SetUserProperty(std::string_view name, std::string_view value) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
  void LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue) override;
  void LogEvent(std::string_view name, std::string_view parameterName,
                std::string_view parameterValue) override;

  // An attribution event (kind "attribution"); its values become "params" as text.
  void WriteAttribution(std::string_view name, const std::map<std::string, std::string>& values);

  const std::filesystem::path& File() const { return _file; }

 private:
  void WriteEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
  void WriteLine(const std::string& line);
  void ReportFailure(std::string_view what);

  std::filesystem::path _file;
  bool _failDependencyCheck;
  std::mutex _mutex;  // guards _out and _failed
  std::ofstream _out;
  bool _failed = false;  // a failure was reported; later lines are dropped
  std::mutex _tokenMutex;  // guards _token
  std::string _token;
};

}  // namespace engine
