/*
 * Fetches a JSON object of settings through the browser, keeps fetched and activated values apart,
 * and stores both in a cache file. FetchAsync answers from the values at hand while they are
 * fresh; otherwise it joins the transfer under way or, if the throttle allows, starts one. The
 * browser's callback goes through Deliver to Answered, which parses the body, saves the cache and
 * settles every waiting promise. _transfer is set just while a request is out, and that is how the
 * other methods know of one. Shutdown, which the destructor also calls, cancels it and makes later
 * asynchronous calls fail.
 */
#include "platform/WebRemoteConfigService.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::system_clock;

// Parts of a millisecond are cut off, so a time read back from the cache can be slightly earlier
// than the one saved.
int64_t Millis(ConfigInfo::TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

ConfigInfo::TimePoint FromMillis(int64_t ms) {
  return ConfigInfo::TimePoint(std::chrono::duration_cast<ConfigInfo::TimePoint::duration>(std::chrono::milliseconds(ms)));
}

template <class T>
std::shared_future<T> Ready(T value) {
  std::promise<T> p;
  p.set_value(std::move(value));
  return p.get_future().share();
}

std::shared_future<void> ReadyVoid() {
  std::promise<void> p;
  p.set_value();
  return p.get_future().share();
}

template <class T>
std::shared_future<T> Failed(std::exception_ptr e) {
  std::promise<T> p;
  p.set_exception(e);
  return p.get_future().share();
}

void OnFetchSucceeded(emscripten_fetch_t* fetch);
void OnFetchFailed(emscripten_fetch_t* fetch);

}  // namespace

// Defined here so that the header needs nothing from emscripten. Each waiting promise belongs to
// one FetchAsync call and is settled once, by Answered or by Shutdown.
struct WebRemoteConfigService::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::vector<std::shared_ptr<std::promise<void>>> waiting;
};

namespace {

void Deliver(emscripten_fetch_t* fetch) {
  auto* service = static_cast<WebRemoteConfigService*>(fetch->userData);
  std::string body;
  // The body is copied out first because closing the fetch frees it together with its data.
  if (fetch->data && fetch->numBytes > 0) body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  int status = fetch->status;
  emscripten_fetch_close(fetch);
  // Shutdown clears userData, so a callback for a fetch it dropped ends here without touching the
  // service.
  if (service) service->Answered(status, std::move(body));
}

void OnFetchSucceeded(emscripten_fetch_t* fetch) { Deliver(fetch); }
void OnFetchFailed(emscripten_fetch_t* fetch) { Deliver(fetch); }

}  // namespace

WebRemoteConfigService::WebRemoteConfigService(WebRemoteConfigSettings settings) : _settings(std::move(settings)) {
  // Must come before the next line, so that Info() reports the fetch time of an earlier visit from
  // the start.
  LoadCache();
  _info.fetchTime = _values.fetchedTime;
}

WebRemoteConfigService::~WebRemoteConfigService() { Shutdown(); }

void WebRemoteConfigService::Shutdown() {
  _stopped = true;
  if (!_transfer) return;
  // Taking the transfer out leaves _transfer null, so a second Shutdown, such as the destructor's
  // after an explicit one, has nothing left to cancel.
  std::unique_ptr<Transfer> t = std::move(_transfer);
  if (t->fetch) {
    t->fetch->userData = nullptr;
    emscripten_fetch_close(t->fetch);  // its callbacks do not come any more
  }
  for (auto& p : t->waiting) p->set_exception(std::make_exception_ptr(RemoteConfigCanceled("the service shut down")));
}

std::shared_future<void> WebRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration) {
  if (_stopped) return Failed<void>(std::make_exception_ptr(RemoteConfigCanceled("the service shut down")));
  const TimePoint now = Clock::now();
  // Values are fresh only if they came from the URL now configured and their time is not in the
  // future, as it would be after the clock was set back. With a 12 hour expiration, values fetched
  // at 08:00 serve until just before 20:00; an expiration of zero always asks for a new fetch.
  bool fresh = _values.fetchedTime != TimePoint{} && _cachedSource == _settings.url && now >= _values.fetchedTime &&
               now - _values.fetchedTime < cacheExpiration;
  if (fresh) {
    _info.lastFetchStatus = LastFetchStatus::Success;
    _info.fetchTime = _values.fetchedTime;
    return ReadyVoid();
  }
  auto promise = std::make_shared<std::promise<void>>();
  std::shared_future<void> future = promise->get_future().share();
  if (_transfer) {  // one transfer serves every fetch asked for meanwhile
    _transfer->waiting.push_back(promise);
    return future;
  }
  // A time returned here means the request is refused until then. Fresh values and joined
  // transfers have returned above, so they use up none of the allowance.
  if (std::optional<TimePoint> end = _throttle.Take(now)) {
    _info.throttledEndTime = *end;
    _info.lastFetchStatus = LastFetchStatus::Failure;
    _info.lastFetchFailureReason = FetchFailureReason::Throttled;
    return Failed<void>(
        std::make_exception_ptr(RemoteConfigError("throttled until " + FormatConfigTime(*end))));
  }
  SaveCache();  // a reload right after still counts this request
  _transfer = std::make_unique<Transfer>();
  _transfer->waiting.push_back(promise);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(_settings.timeout.count());
  // A raw pointer to this service, which is why Shutdown has to clear it before the service goes.
  attr.userData = this;
  attr.onsuccess = OnFetchSucceeded;
  attr.onerror = OnFetchFailed;
  _transfer->fetch = emscripten_fetch(&attr, _settings.url.c_str());
  return future;
}

std::shared_future<void> WebRemoteConfigService::FetchAsync() { return FetchAsync(_settings.defaultCacheExpiration); }

void WebRemoteConfigService::Answered(int status, std::string body) {
  if (!_transfer) return;
  // With _transfer already null when the promises are settled, Info() no longer says Pending and a
  // new FetchAsync can start its own transfer.
  std::unique_ptr<Transfer> t = std::move(_transfer);
  std::exception_ptr failure;
  try {
    // Status 0 means that no HTTP answer came. A 404 fails here with its number in the message,
    // and so does any redirect status that reaches this point.
    if (status < 200 || status > 299)
      throw RemoteConfigError(status == 0 ? "no answer from " + _settings.url
                                          : _settings.url + " answered " + std::to_string(status));
    if (body.size() > _settings.maxBytes) throw RemoteConfigError("the answer is longer than " + std::to_string(_settings.maxBytes) + " bytes");
    // Parsed into a local first: if this throws, the earlier fetched values, their time and their
    // source stay as they were.
    Values values = ParseConfigValues(body);
    _values.fetched = std::move(values);
    _values.fetchedTime = Clock::now();
    _cachedSource = _settings.url;
    _info.lastFetchStatus = LastFetchStatus::Success;
    _info.fetchTime = _values.fetchedTime;
    SaveCache();
  } catch (...) {
    _info.lastFetchStatus = LastFetchStatus::Failure;
    _info.lastFetchFailureReason = FetchFailureReason::Error;
    failure = std::current_exception();
  }
  for (auto& p : t->waiting) {
    if (failure) p->set_exception(failure);
    else p->set_value();
  }
}

std::shared_future<bool> WebRemoteConfigService::ActivateAsync() {
  if (_stopped) return Failed<bool>(std::make_exception_ptr(RemoteConfigCanceled("the service shut down")));
  // Activate's result decides whether the file is rewritten and is also the caller's answer, so
  // activating with no change costs no write.
  bool changed = _values.Activate();
  if (changed) SaveCache();
  return Ready(changed);
}

std::shared_future<void> WebRemoteConfigService::SetDefaultsAsync(std::map<std::string, ConfigDefault> defaults) {
  if (_stopped) return Failed<void>(std::make_exception_ptr(RemoteConfigCanceled("the service shut down")));
  // Defaults are not part of what SaveCache writes, so they have to be set again on each visit.
  _values.SetDefaults(defaults);
  return ReadyVoid();
}

ConfigValue WebRemoteConfigService::GetValue(std::string_view key) const {
  return _values.Get(key);
}

std::vector<std::string> WebRemoteConfigService::Keys() const {
  return _values.Keys();
}

ConfigInfo WebRemoteConfigService::Info() const {
  ConfigInfo info = _info;
  // Pending is laid over a copy; _info itself keeps the outcome of the last finished or throttled
  // fetch.
  if (_transfer) info.lastFetchStatus = LastFetchStatus::Pending;
  return info;
}

// The cache: {"source", "fetched": {…}, "fetchedTime": ms, "active": {…}, "activeTime": ms,
// "networkFetches": [ms, …]}.
void WebRemoteConfigService::LoadCache() {
  if (_settings.cacheFile.empty()) return;
  std::ifstream in(_settings.cacheFile, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, broken or empty text gives a discarded value, which fails the
  // is_object test below.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  auto values = [](const nlohmann::json& o) {
    Values v;
    if (o.is_object())
      for (const auto& [key, value] : o.items())
        if (value.is_string()) v[key] = value.get<std::string>();
    return v;
  };
  auto time = [](const nlohmann::json& t) {
    // Whole milliseconds from 1970 to 2200; anything else reads as never.
    if (!t.is_number_integer()) return TimePoint{};
    int64_t ms = t.get<int64_t>();
    // SaveCache writes a time that was never set as 0, which reads back here as never. The upper
    // bound also keeps the conversion in range: even in nanoseconds it is about 7.26e18, below the
    // 9.22e18 an int64_t can hold.
    return ms > 0 && ms < 7258118400000 ? FromMillis(ms) : TimePoint{};
  };
  if (!doc.is_object()) {
    Log::Warning("Remote configuration cache " + _settings.cacheFile.string() + " is unreadable; starting afresh");
    return;
  }
  _cachedSource = doc.value("source", "");
  _values.fetched = values(doc.value("fetched", nlohmann::json()));
  _values.fetchedTime = time(doc.value("fetchedTime", nlohmann::json()));
  _values.active = values(doc.value("active", nlohmann::json()));
  _values.activeTime = time(doc.value("activeTime", nlohmann::json()));
  std::vector<TimePoint> requests;
  if (const nlohmann::json list = doc.value("networkFetches", nlohmann::json()); list.is_array())
    for (const auto& t : list)
      if (TimePoint at = time(t); at != TimePoint{}) requests.push_back(at);
  // Request times from earlier visits go back into the throttle, so reloading the page does not
  // reset the allowance.
  _throttle.Restore(std::move(requests));
}

void WebRemoteConfigService::SaveCache() {
  if (_settings.cacheFile.empty()) return;
  nlohmann::json doc = {{"source", _cachedSource},
                        {"fetched", _values.fetched},
                        {"fetchedTime", Millis(_values.fetchedTime)},
                        {"active", _values.active},
                        {"activeTime", Millis(_values.activeTime)},
                        {"networkFetches", nlohmann::json::array()}};
  for (TimePoint t : _throttle.requests()) doc["networkFetches"].push_back(Millis(t));
  // The whole file is replaced on each save, so doc has to hold every section, not just the one
  // that changed.
  std::ofstream out(_settings.cacheFile, std::ios::binary | std::ios::trunc);
  out << doc.dump();
  // A failed write is not an error for the caller: the values in memory stay in use, and the
  // warning is logged once per service.
  if (!out && !_cacheWarned) {
    _cacheWarned = true;
    Log::Warning("Remote configuration cache " + _settings.cacheFile.string() + " cannot be written");
  }
}

}  // namespace engine
