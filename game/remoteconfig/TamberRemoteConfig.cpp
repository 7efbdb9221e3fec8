// The getters' number rules, the fetch → completion → activation → reload chain and its worker tasks.
#include "game/remoteconfig/TamberRemoteConfig.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/services/MainThreadDispatcher.h"
#include "engine/util/Background.h"

namespace {

using namespace std::chrono_literals;

// Fetches settings text through a replaceable service and hands it out as typed values, falling
// back to the caller's default. A getter first checks its key against an immutable key set and
// only then asks the current service for the text, so activated values stay hidden until the keys
// are reloaded. A fetch passes through RunDetached to FetchComplete, which on success queues
// Activate, and that replaces the key set. Each step carries the service it began with, so a swap
// midway does not mix two services in one chain. Service, task list and key set each have their
// own mutex.
constexpr std::chrono::seconds kFetchCacheLifetime = 6h;

// Stands in while no service is installed: every fetch fails, nothing is known.
class NoRemoteConfigService : public engine::IRemoteConfigService {
 public:
  std::shared_future<void> FetchAsync(std::chrono::seconds) override { return Failed<void>(); }
  std::shared_future<void> FetchAsync() override { return Failed<void>(); }
  std::shared_future<bool> ActivateAsync() override { return Failed<bool>(); }
  std::shared_future<void> SetDefaultsAsync(std::map<std::string, engine::ConfigDefault>) override {
    return Failed<void>();
  }
  engine::ConfigValue GetValue(std::string_view) const override { return {}; }
  std::vector<std::string> Keys() const override { return {}; }
  // Failure with reason Error sends FetchComplete to its plain failure message, so no activation
  // is started.
  engine::ConfigInfo Info() const override {
    engine::ConfigInfo info;
    info.lastFetchStatus = engine::LastFetchStatus::Failure;
    info.lastFetchFailureReason = engine::FetchFailureReason::Error;
    return info;
  }
  void Shutdown() override {}

 private:
  // The future is ready before it is returned: wait() comes back at once and get() throws. Callers
  // meet the failure where they read the result, not at the call.
  template <class T>
  static std::shared_future<T> Failed() {
    std::promise<T> p;
    p.set_exception(std::make_exception_ptr(engine::RemoteConfigError("no remote configuration service")));
    return p.get_future().share();
  }
};

// White space as the number rules count it: tab, line feed, vertical tab, form feed, return, space.
std::string_view Trim(std::string_view s) {
  auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

// A 32-bit signed decimal: optional sign, digits, white space around; nothing else, no overflow.
std::optional<int> ParseInt(std::string_view text) {
  // Example: " -12 " is trimmed to "-12", the sign is taken off, 12 is parsed and -12 returned.
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // The sign is already gone, so a digit must come next. Without this check from_chars would
  // accept a second minus, and "--5" would read as 5.
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  // Parsed in 64 bits because the magnitude of the lowest int, 2147483648, does not fit in an int.
  // The range check comes after the sign is applied, so "-2147483648" passes and "2147483648"
  // fails.
  int64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// A decimal number with a point, an optional sign and exponent, white space around. No thousands
// separators: a "7,5" typed by hand must not read as 75. Infinite and not-a-number readings fail.
std::optional<float> ParseFloat(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Besides a second sign, this turns away the words "inf" and "nan", which from_chars would
  // accept. ".5" is allowed.
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // The end check refuses trailing text: "7,5" stops at the comma and yields nothing. "1e400" is
  // out of range and fails through ec.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

// ---- the service ----

void TamberRemoteConfig::UseService(std::shared_ptr<engine::IRemoteConfigService> service) {
  Service_t previous;
  // Taken before the move empties `service`; it is only compared, so that installing the same
  // service again does not shut it down.
  const engine::IRemoteConfigService* next = service.get();
  {
    std::lock_guard lock(_serviceMutex);
    previous = std::exchange(_service, std::move(service));
  }
  if (previous && previous.get() != next) {
    // Done outside the lock, so Service() is not held up on other threads meanwhile. `previous`
    // keeps the old service alive until its tasks have finished.
    previous->Shutdown();
    WaitForWorkers();
  }
}

std::shared_ptr<engine::IRemoteConfigService> TamberRemoteConfig::Service() {
  static const auto none = std::make_shared<NoRemoteConfigService>();
  std::lock_guard lock(_serviceMutex);
  return _service ? _service : none;
}

void TamberRemoteConfig::RunDetached(std::shared_future<void> after, std::function<void()> work) {
  // Only this branch looks at `after`. With threads the work starts at once and must do its own
  // waiting, which is why the tasks below begin with wait(); here that wait returns immediately.
  if constexpr (!engine::kHaveThreads) {
    // Nothing may block here: the work is asked after each frame until what it waits on is ready.
    if (after.valid() && after.wait_for(0s) != std::future_status::ready) {
      engine::MainThreadDispatcher::Post([after, work = std::move(work)]() mutable { RunDetached(after, std::move(work)); });
      return;
    }
    // Runs inside the caller's own call when there is nothing left to wait for, so FetchData can
    // return a future that is already complete.
    work();
    return;
  }
  std::lock_guard lock(_tasksMutex);
  // Only finished futures are dropped: destroying an unfinished one from std::async would block
  // until its task ended. That is also why the new future is stored.
  std::erase_if(_tasks, [](const std::future<void>& f) { return f.wait_for(0s) == std::future_status::ready; });
  _tasks.push_back(std::async(std::launch::async, std::move(work)));
}

void TamberRemoteConfig::WaitForWorkers() {
  for (;;) {
    std::vector<std::future<void>> running;
    {
      std::lock_guard lock(_tasksMutex);
      // Swapped out so the lock is free during the waits. A completion step may call RunDetached,
      // which needs this mutex, and would otherwise deadlock. Never call this from such a task, as
      // it would wait for itself.
      running.swap(_tasks);
    }
    if (running.empty()) return;
    for (auto& task : running) task.wait();  // tasks started meanwhile are picked up next round
  }
}

void TamberRemoteConfig::ResetForTests() {
  Service_t service;
  {
    std::lock_guard lock(_serviceMutex);
    service = std::exchange(_service, nullptr);
  }
  if (service) service->Shutdown();
  // The workers must be finished before the keys are cleared, or a late activation could fill the
  // set again.
  WaitForWorkers();
  {
    std::lock_guard lock(_keysMutex);
    // Replaced by an empty set, not by null, because readers dereference the pointer unchecked.
    firebaseRemoteKeys = std::make_shared<const std::set<std::string>>();
  }
  playfabConfig.clear();
  isInit = false;
  InitSuccess = false;
}

size_t TamberRemoteConfig::KnownKeyCount() {
  std::lock_guard lock(_keysMutex);
  return firebaseRemoteKeys->size();
}

// ---- remote reads ----

bool TamberRemoteConfig::IsKnownKey(const std::string& key) {
  // The copied pointer keeps this set alive, so the search can run without the lock even if a
  // reload replaces the set.
  std::shared_ptr<const std::set<std::string>> keys;
  {
    std::lock_guard lock(_keysMutex);
    keys = firebaseRemoteKeys;
  }
  return keys->contains(key);
}

std::string TamberRemoteConfig::RemoteText(const std::string& key) { return Service()->GetValue(key).text; }

std::string TamberRemoteConfig::GetStringConfig(const std::string& key, const std::string& defaultValue) {
  if (!IsKnownKey(key)) return defaultValue;
  // A known key with an empty text gives the empty string; the number getters return the default
  // there.
  return RemoteText(key);
}

bool TamberRemoteConfig::GetBoolConfig(const std::string& key, bool defaultValue) {
  if (!IsKnownKey(key)) return defaultValue;
  // A text that is neither a true nor a false word has no reading: the caller's default.
  return Service()->GetValue(key).BooleanValue().value_or(defaultValue);
}

float TamberRemoteConfig::GetFloatConfig(const std::string& key, float defaultValue) {
  if (!IsKnownKey(key)) return defaultValue;
  return ParseFloat(RemoteText(key)).value_or(defaultValue);
}

int TamberRemoteConfig::GetIntConfig(const std::string& key, int defaultValue) {
  if (!IsKnownKey(key)) return defaultValue;
  return ParseInt(RemoteText(key)).value_or(defaultValue);
}

// ---- local reads ----

std::string TamberRemoteConfig::PlayfabStringConfig(const std::string& key, const std::string& defaultValue) {
  auto it = playfabConfig.find(key);
  return it == playfabConfig.end() ? defaultValue : it->second;
}

int TamberRemoteConfig::PlayfabIntConfig(const std::string& key, int defaultVal) {
  auto it = playfabConfig.find(key);
  return it == playfabConfig.end() ? defaultVal : ParseInt(it->second).value_or(defaultVal);
}

float TamberRemoteConfig::PlayfabFloatConfig(const std::string& key, float defaultVal) {
  auto it = playfabConfig.find(key);
  return it == playfabConfig.end() ? defaultVal : ParseFloat(it->second).value_or(defaultVal);
}

bool TamberRemoteConfig::PlayfabBoolConfig(const std::string& key, bool defaultVal) {
  auto it = playfabConfig.find(key);
  if (it == playfabConfig.end()) return defaultVal;
  std::optional<int> number = ParseInt(it->second);
  // Compares the parsed number, so "1", "+1" and " 01 " are true, "0" and "2" are false, and
  // "true" gives the default.
  return number ? *number == 1 : defaultVal;
}

// ---- fetch control ----

std::shared_future<void> TamberRemoteConfig::FetchData() {
  DebugLog("Fetching data...");
  Service_t service = Service();
  std::shared_future<void> fetchTask = service->FetchAsync(kFetchCacheLifetime);
  // Shared because std::function needs a copyable callable and a promise can only be moved.
  auto done = std::make_shared<std::promise<void>>();
  std::shared_future<void> result = done->get_future().share();
  RunDetached(fetchTask, [service, fetchTask, done] {
    fetchTask.wait();
    try {
      // A failed fetch still completes the returned future normally, since FetchComplete swallows
      // its exception. On worker threads, activation is merely queued by then, so a ready future
      // does not mean the keys are loaded.
      FetchComplete(service, fetchTask);
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  return result;
}

void TamberRemoteConfig::FetchDataNow() {
  DebugLog("Fetching data Now...");
  Service_t service = Service();
  std::shared_future<void> fetchTask = service->FetchAsync(0s);
  RunDetached(fetchTask, [service, fetchTask] {
    fetchTask.wait();
    FetchComplete(service, fetchTask);
  });
}

void TamberRemoteConfig::FetchComplete(const Service_t& service, std::shared_future<void> fetchTask) {
  try {
    // get() only chooses the log line; whether activation follows depends on Info() below.
    fetchTask.get();
    DebugLog("Fetch completed successfully!");
  } catch (const engine::RemoteConfigCanceled&) {
    DebugLog("Fetch canceled.");
  } catch (...) {
    DebugLog("Fetch encountered an error.");
  }
  engine::ConfigInfo info = service->Info();
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success:
      // Nothing to wait for, so the future is empty. The activation becomes a task of its own,
      // which WaitForWorkers catches in a later round.
      RunDetached({}, [service, fetchTask, info] { Activate(service, fetchTask, info); });
      break;
    case engine::LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case engine::FetchFailureReason::Throttled:
          DebugLog("Fetch throttled until " + engine::FormatConfigTime(info.throttledEndTime));
          break;
        case engine::FetchFailureReason::Error:
          DebugLog("Fetch failed for unknown reason");
          break;
        case engine::FetchFailureReason::Invalid:
          break;
      }
      break;
    case engine::LastFetchStatus::Pending:
      DebugLog("Latest Fetch call still pending.");
      break;
  }
}

void TamberRemoteConfig::FetchAndActivateAsync(std::shared_future<void> fetchTask, engine::ConfigInfo info) {
  Service_t service = Service();
  // Does not wait for `fetchTask`: if it is still unfinished when Activate looks, the keys are not
  // reloaded.
  RunDetached({}, [service, fetchTask, info] { Activate(service, fetchTask, info); });
}

void TamberRemoteConfig::Activate(Service_t service, std::shared_future<void> fetchTask, engine::ConfigInfo info) {
  // Any step that fails ends the chain there, and the known keys stay as they were.
  try {
    service->FetchAsync().get();
    service->ActivateAsync().get();
  } catch (...) {
    return;
  }
  bool fetched = false;
  // A poll, not a wait, so `fetchTask` must be a valid future. When it is pending or failed,
  // activation has still taken place but the key set stays as it was.
  if (fetchTask.wait_for(0s) == std::future_status::ready) {
    try {
      fetchTask.get();
      fetched = true;
    } catch (...) {
    }
  }
  if (fetched) ReloadKeysFrom(*service);
  DebugLog("Remote data loaded and ready (last fetch time " + engine::FormatConfigTime(info.fetchTime) + ").");
}

void TamberRemoteConfig::ReloadFirebaseKeys() { ReloadKeysFrom(*Service()); }

void TamberRemoteConfig::ReloadKeysFrom(const engine::IRemoteConfigService& service) {
  // Built apart and swapped in whole: a reader on another thread sees the old set or this one.
  std::vector<std::string> listed = service.Keys();
  // Duplicate names collapse here. The lock is taken only after the set is built, so readers wait
  // for no more than a pointer swap.
  auto keys = std::make_shared<const std::set<std::string>>(listed.begin(), listed.end());
  std::lock_guard lock(_keysMutex);
  firebaseRemoteKeys = std::move(keys);
}

void TamberRemoteConfig::RemoteConfigFirebaseInit() {
  // Later calls do nothing until ResetForTests clears the flag.
  if (isInit) return;
  isInit = true;
  InitSuccess = true;
  DebugLog("RemoteConfig configured and ready!");
}

void TamberRemoteConfig::InitRemoteConfigDefaultData() {
  // These defaults do not make their keys known; getters keep returning the caller's default until
  // a reload lists the keys.
  std::map<std::string, engine::ConfigDefault> defaults{
      {"config_test_string", std::string("default local string")},
      {"config_test_int", int64_t{1}},
      {"config_test_float", 1.0},
      {"config_test_bool", false},
  };
  std::shared_future<void> set = Service()->SetDefaultsAsync(std::move(defaults));
  // Continues on the main thread with a handler that does nothing.
  RunDetached(std::shared_future<void>(set), [set] {
    // wait() does not rethrow, so the handler is posted even when setting the defaults failed.
    set.wait();
    engine::MainThreadDispatcher::Post([] {});
  });
}
