// The libcurl remote-configuration service: URL checks, the worker thread, the transfer with its
// limits, the cache file and the throttling window.
#include "platform/CurlRemoteConfigService.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/DataError.h"
#include "engine/log/Log.h"
#include "engine/util/RegularFile.h"

namespace engine {
namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// Fractions of a millisecond are cut off. A default time point, which Fetch reads as "never
// fetched", becomes 0 and comes back from the cache as the same default.
int64_t ToMillis(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
Clock::time_point FromMillis(int64_t ms) { return Clock::time_point(std::chrono::milliseconds(ms)); }

// The latest time a cache may name: 2200-01-01 UTC. The clock counts nanoseconds in 64 bits and
// ends in 2262, so a later one would overflow on conversion; a time that far out is damage, not age.
constexpr int64_t kLatestMillis = 7'258'118'400'000;

// Thrown by CacheTime and caught in LoadCache, which turns it into a warning and leaves the cache
// unused.
struct BadCache : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A time of the cache file: whole milliseconds since 1970, from 1970 to kLatestMillis.
Clock::time_point CacheTime(const nlohmann::json& value, const char* what) {
  // A number written as 1000.0 is refused too, since JSON parses it as floating point.
  if (!value.is_number_integer())
    throw BadCache(std::string(what) + " is not a whole number of milliseconds");
  // Read as unsigned when JSON has it so: the conversion to a signed number must not wrap.
  const bool inRange = value.is_number_unsigned()
                           ? value.get<uint64_t>() <= static_cast<uint64_t>(kLatestMillis)
                           : value.get<int64_t>() >= 0 && value.get<int64_t>() <= kLatestMillis;
  // 0 passes and means "never"; -1 and 7258118400001 are refused.
  if (!inRange) throw BadCache(std::string(what) + " lies outside 1970 to 2200");
  return FromMillis(value.get<int64_t>());
}

// Two value sets of at most maxBytes each, written with escapes and indentation, and the request
// times: twelve times the body limit is more than any cache this service writes.
size_t CacheLimit(size_t maxBytes) { return 12 * maxBytes + 64 * 1024; }

// The cast matters: std::tolower is undefined for negative values, which a plain char above 127
// may be.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// True when `path` lies inside `folder` (both canonical), not the folder itself.
bool Inside(const fs::path& path, const fs::path& folder) {
  // Compares whole path components, not text. With folder /data/game, /data/game/a.json is inside,
  // /data/game2/a.json is not, and /data/game itself fails because nothing is left over in the
  // path.
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end() && p != path.end();
}

// Each byte of a path that is not safe in a URL as %XX, slashes kept.
std::string PercentEncodePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    // '%' is not in the list, so it becomes %25 and decodes back to the real file name; a space
    // becomes %20.
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// What the curl callbacks share with Download. It lives on Download's stack for the length of one
// transfer, and `abort` points at the service's own flag.
struct Transfer {
  std::string body;
  size_t limit = 0;
  bool tooLarge = false;
  const std::atomic<bool>* abort = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Tested before appending, so the body never grows past the limit. With a limit of 16 and 10
  // bytes held, a chunk of 6 fits and a chunk of 7 ends the transfer.
  if (t->body.size() + n > t->limit) {
    t->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK. curl calls this even while no
// data arrives, so Shutdown does not have to sit out the timeout of a stalled server.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

void InitCurlOnce() {
  // curl_global_init is not thread-safe in older libcurl; run it once before the first handle.
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)code;
}

// An optional whole number of the settings, within [min, max]; `fallback` when absent.
void Int(const nlohmann::json& section, const char* key, int64_t min, int64_t max, int64_t fallback,
         const std::string& where, int64_t& out) {
  auto it = section.find(key);
  if (it == section.end()) {
    out = fallback;
    return;
  }
  // The type is tested first because get<int64_t>() on a text would throw the JSON library's own
  // exception instead of a DataError naming the key.
  if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max)
    throw DataError(where + ": \"" + key + "\" must be a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max));
  out = it->get<int64_t>();
}

}  // namespace

// ---- settings ----

RemoteConfigSettings RemoteConfigSettings::FromJson(const nlohmann::json& section, const std::string& where) {
  // Reads the URL, limits and lifetimes only. dataFolder, cacheFile and allowLoopbackHttp are not
  // taken from the section, so the caller has to set them on the result before building the
  // service.
  if (!section.is_object()) throw DataError(where + ": must be an object");
  RemoteConfigSettings s;
  auto url = section.find("url");
  if (url == section.end() || !url->is_string() || url->get<std::string>().empty())
    throw DataError(where + ": \"url\" must be a text (file:NAME or https://...)");
  s.url = url->get<std::string>();
  int64_t v = 0;
  Int(section, "timeoutSeconds", 1, 120, 10, where, v);
  s.timeout = std::chrono::seconds(v);
  // Here and below the fallback is the member's current value, so an absent key keeps the default
  // of RemoteConfigSettings. The range check comes before the narrowing casts.
  Int(section, "maxBytes", 16, 64 * 1024 * 1024, static_cast<int64_t>(s.maxBytes), where, v);
  s.maxBytes = static_cast<size_t>(v);
  Int(section, "throttleFetches", 1, 1000, s.throttleFetches, where, v);
  s.throttleFetches = static_cast<int>(v);
  Int(section, "throttleWindowSeconds", 1, 7 * 24 * 3600, s.throttleWindow.count(), where, v);
  s.throttleWindow = std::chrono::seconds(v);
  Int(section, "defaultCacheSeconds", 0, 30 * 24 * 3600, s.defaultCacheExpiration.count(), where, v);
  s.defaultCacheExpiration = std::chrono::seconds(v);
  return s;
}

// ---- the service ----

CurlRemoteConfigService::CurlRemoteConfigService(RemoteConfigSettings settings) : _settings(std::move(settings)) {
  InitCurlOnce();
  const std::string& url = _settings.url;
  const std::string refused = "remote configuration URL '" + url + "': ";
  // Without a colon substr would return the whole text, and a URL of just "file" would pass as a
  // scheme; the next line clears it.
  std::string scheme = Lower(url.substr(0, url.find(':')));
  if (url.find(':') == std::string::npos) scheme.clear();
  if (scheme == "file") {
    std::string rest = url.substr(5);
    if (rest.starts_with("//")) {
      rest = rest.substr(2);
      if (!rest.starts_with("/")) throw DataError(refused + "a file URL may not name a host");
    }
    if (rest.empty()) throw DataError(refused + "names no file");
    _file = rest;
    // ResolveFile reads _file, so that has to be set first.
    fs::path target = ResolveFile();
    if (target.empty())
      throw DataError(refused + "a file URL must stay inside the game's data folder " + _settings.dataFolder.string());
    _resolvedUrl = "file://" + PercentEncodePath(target.string());
    _network = false;
  } else if (scheme == "https" || (scheme == "http" && _settings.allowLoopbackHttp)) {
    CURLU* parsed = curl_url();
    char* host = nullptr;
    // curl's own parser picks out the host, so this check and the later transfer agree on it; a
    // user name before an @ is not mistaken for the host.
    bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
              curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    // Copied before the curl string is freed. Both curl objects are released before any throw
    // below, so a refused URL leaks nothing.
    std::string hostText = host ? host : "";
    curl_free(host);
    curl_url_cleanup(parsed);
    if (!ok) throw DataError(refused + "not a URL with a host");
    if (scheme == "http" && hostText != "127.0.0.1" && hostText != "localhost" && hostText != "[::1]")
      throw DataError(refused + "plain http is only for a server on this machine");
    _resolvedUrl = url;
    _network = true;
  } else {
    throw DataError(refused + "only file: (inside the game's data folder) and https:// are allowed");
  }
  // Runs before the worker exists, so values from an earlier run can be read as soon as the
  // constructor returns, without any fetch.
  LoadCache();
  _info.fetchTime = _values.fetchedTime;
  // Started last: the loop uses the other members, and a constructor that threw after this point
  // would destroy a joinable thread, which ends the program.
  _worker = std::thread([this] { WorkerLoop(); });
}

CurlRemoteConfigService::~CurlRemoteConfigService() { Shutdown(); }

// Waits until the worker has ended the running job and answered the queued ones as canceled. A
// second call finds nothing to join and returns.
void CurlRemoteConfigService::Shutdown() {
  {
    std::lock_guard lock(_queueMutex);
    // Set under the lock so that the worker cannot test its condition, miss the change and then
    // sleep through the notification.
    _stopping = true;
  }
  // Ends a transfer in progress through OnProgress; _stopping alone would only be seen between
  // jobs.
  _abort = true;
  _wake.notify_all();
  // A thread cannot join itself, so a call made from a job on the worker skips the wait.
  if (_worker.joinable() && _worker.get_id() != std::this_thread::get_id()) _worker.join();
}

void CurlRemoteConfigService::Post(Job job) {
  {
    std::lock_guard lock(_queueMutex);
    if (!_stopping) {
      _queue.push_back(std::move(job));
      _wake.notify_one();
      return;
    }
  }
  // After shutdown the job runs on the caller's thread, told that it is canceled, so its future
  // still gets an answer. The queue lock is already released here.
  job(true);
}

// The single worker takes jobs in posting order, so a fetch followed by an activation activates
// what that fetch brought. After shutdown begins it keeps emptying the queue, passing canceled =
// true.
void CurlRemoteConfigService::WorkerLoop() {
  for (;;) {
    Job job;
    bool canceled = false;
    {
      std::unique_lock lock(_queueMutex);
      _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
      if (_queue.empty()) return;  // stopping, nothing left to answer
      job = std::move(_queue.front());
      _queue.pop_front();
      canceled = _stopping;
    }
    job(canceled);
  }
}

std::shared_future<void> CurlRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration) {
  // A promise cannot be copied; the shared pointer keeps the lambda below copyable.
  auto promise = std::make_shared<std::promise<void>>();
  std::shared_future<void> future = promise->get_future().share();
  {
    std::lock_guard lock(_mutex);
    // Counted before posting, so Info() says Pending from the moment this returns. With two
    // fetches queued it stays Pending until both are done.
    ++_outstandingFetches;
  }
  Post([this, promise, cacheExpiration](bool canceled) {
    // Counted off before the answer, so whoever waits on it reads this fetch's outcome, not Pending.
    auto done = [this] {
      std::lock_guard lock(_mutex);
      --_outstandingFetches;
    };
    if (canceled) {
      done();
      promise->set_exception(std::make_exception_ptr(RemoteConfigCanceled("the service shut down")));
      return;
    }
    try {
      Fetch(cacheExpiration);
      done();
      promise->set_value();
    } catch (...) {
      // Every exception goes into the future; one that escaped the job would end the worker thread
      // and the program with it.
      done();
      promise->set_exception(std::current_exception());
    }
  });
  return future;
}

std::shared_future<void> CurlRemoteConfigService::FetchAsync() { return FetchAsync(_settings.defaultCacheExpiration); }

std::shared_future<bool> CurlRemoteConfigService::ActivateAsync() {
  auto promise = std::make_shared<std::promise<bool>>();
  std::shared_future<bool> future = promise->get_future().share();
  Post([this, promise](bool canceled) {
    if (canceled) {
      promise->set_exception(std::make_exception_ptr(RemoteConfigCanceled("the service shut down")));
      return;
    }
    std::lock_guard lock(_mutex);
    bool changed = _values.Activate();
    // Saved only on a change, so the next start loads the newly active set and an idle activation
    // costs no disk write.
    if (changed) SaveCache();
    promise->set_value(changed);
  });
  return future;
}

// Queued like fetches and activations, so readers see the defaults only once the worker gets
// there; wait on the future before relying on them. SaveCache does not store them, so each run
// must set them again.
std::shared_future<void> CurlRemoteConfigService::SetDefaultsAsync(std::map<std::string, ConfigDefault> defaults) {
  auto promise = std::make_shared<std::promise<void>>();
  std::shared_future<void> future = promise->get_future().share();
  Post([this, promise, defaults = std::move(defaults)](bool canceled) {
    if (canceled) {
      promise->set_exception(std::make_exception_ptr(RemoteConfigCanceled("the service shut down")));
      return;
    }
    {
      std::lock_guard lock(_mutex);
      _values.SetDefaults(defaults);
    }
    promise->set_value();
  });
  return future;
}

// Fetch lets go of _mutex during the transfer, so a reader does not wait for the network, though
// it may wait for a cache write.
ConfigValue CurlRemoteConfigService::GetValue(std::string_view key) const {
  std::lock_guard lock(_mutex);
  return _values.Get(key);
}

std::vector<std::string> CurlRemoteConfigService::Keys() const {
  std::lock_guard lock(_mutex);
  return _values.Keys();
}

ConfigInfo CurlRemoteConfigService::Info() const {
  std::lock_guard lock(_mutex);
  ConfigInfo info = _info;
  // Pending is laid over the copy only; _info keeps the last finished outcome, including its
  // failure reason.
  if (_outstandingFetches > 0) info.lastFetchStatus = LastFetchStatus::Pending;
  return info;
}

// ---- the fetch, on the worker ----

void CurlRemoteConfigService::Fetch(std::chrono::seconds cacheExpiration) {
  // One reading of the clock serves the freshness test, the throttle and the stored fetch time, so
  // the age of the values counts from the start of the request.
  const TimePoint now = _settings.now();
  // Taken before the file is read. If the file changes during the download, the older stamp is
  // stored, so the next fetch sees a mismatch and reads again.
  const std::string stamp = SourceStamp();
  // Takes _mutex itself, so it must not be called while that is held; the throttled branch below
  // fills in the same fields by hand.
  auto fail = [&](FetchFailureReason reason, const std::string& why) {
    std::lock_guard lock(_mutex);
    _info.lastFetchStatus = LastFetchStatus::Failure;
    _info.lastFetchFailureReason = reason;
    return RemoteConfigError(why);
  };
  {
    std::lock_guard lock(_mutex);
    // Values younger than the lifetime, from this very source (and, for a file, its same contents).
    bool fresh = _values.fetchedTime != TimePoint{} && _cachedSource == _resolvedUrl && stamp == _fetchedStamp &&
                 now >= _values.fetchedTime && now - _values.fetchedTime < cacheExpiration;
    if (fresh) {
      _info.lastFetchStatus = LastFetchStatus::Success;
      _info.fetchTime = _values.fetchedTime;
      return;
    }
    // Reading a local file is not throttled and leaves no request time behind.
    if (_network) {
      if (std::optional<TimePoint> end = _throttle.Take(now)) {
        _info.throttledEndTime = *end;
        _info.lastFetchStatus = LastFetchStatus::Failure;
        _info.lastFetchFailureReason = FetchFailureReason::Throttled;
        throw RemoteConfigError("throttled until " + FormatConfigTime(*end));
      }
      SaveCache();  // a crash right after still counts this request
    }
  }
  std::string body;
  try {
    body = Download();
  } catch (const RemoteConfigCanceled&) {
    // Shutdown is not a failed fetch: _info keeps its earlier outcome and only the future hears of
    // the cancellation.
    throw;
  } catch (const RemoteConfigError& e) {
    throw fail(FetchFailureReason::Error, e.what());
  }
  Values values;
  try {
    // Parsed into a local, so a broken answer leaves the previous fetched values in place.
    values = ParseConfigValues(body);
  } catch (const RemoteConfigError& e) {
    throw fail(FetchFailureReason::Error, e.what());
  }
  // Values, time, stamp and source change under one lock because the freshness test reads them as
  // one set. The active values stay as they are until ActivateAsync.
  std::lock_guard lock(_mutex);
  _values.fetched = std::move(values);
  _values.fetchedTime = now;
  _fetchedStamp = stamp;
  _cachedSource = _resolvedUrl;
  _info.lastFetchStatus = LastFetchStatus::Success;
  _info.fetchTime = now;
  SaveCache();
}

std::string CurlRemoteConfigService::Download() {
  // Counts attempts that reach the source, failed ones included; fresh and throttled fetches
  // return before this.
  ++_sourceRequests;
  if (!_network) {
    // The file is checked again: a link placed in the data folder since start must not lead out.
    fs::path file = ResolveFile();
    if (file.empty()) throw RemoteConfigError("the file leads out of the game's data folder");
    // curl would open a FIFO or a device and wait on it forever, and Shutdown waits for the worker.
    // stat() opens nothing; a missing file is left to curl, which says so.
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
      throw RemoteConfigError(file.string() + " is not a regular file");
  }
  CURL* curl = curl_easy_init();
  if (!curl) throw RemoteConfigError("curl could not start a transfer");
  Transfer transfer;
  transfer.limit = _settings.maxBytes;
  transfer.abort = &_abort;
  char error[CURL_ERROR_SIZE] = "";
  const bool https = Lower(_resolvedUrl).starts_with("https:");
  curl_easy_setopt(curl, CURLOPT_URL, _resolvedUrl.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, _network ? (https ? "https" : "http") : "file");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Only https follows redirects, and only to https. A redirect answered over plain http comes
  // back as its 3xx status and fails the status check below.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, https ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker thread: no alarm signals for timeouts
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(_settings.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_settings.timeout.count()));
  // Stops early when the size is announced up front; OnData catches answers that grow past the
  // limit without saying so.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_settings.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "lasso-remote-config");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  // Certificate and host name checks stay as curl has them by default: on.
  CURLcode code = curl_easy_perform(curl);
  // Read before the cleanup, which destroys the handle. It stays 0 for a file, so the range check
  // below applies to network sources only.
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  if (code == CURLE_ABORTED_BY_CALLBACK) throw RemoteConfigCanceled("the service shut down");
  // Must come before the general error: OnData's refusal reaches here as a plain write error that
  // would hide the real cause.
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    throw RemoteConfigError("the answer is larger than " + std::to_string(_settings.maxBytes) + " bytes");
  if (code == CURLE_OPERATION_TIMEDOUT)
    throw RemoteConfigError("no complete answer within " + std::to_string(_settings.timeout.count()) + " ms");
  if (code != CURLE_OK)
    throw RemoteConfigError(std::string(curl_easy_strerror(code)) + (*error ? std::string(": ") + error : ""));
  if (_network && (status < 200 || status > 299))
    throw RemoteConfigError("the server answered with HTTP status " + std::to_string(status));
  return transfer.body;
}

// An empty path means "refused". Links and ".." are resolved first and the target need not exist
// yet: with the base /srv/game, "../a.json" becomes /srv/a.json and is refused.
fs::path CurlRemoteConfigService::ResolveFile() const {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(_settings.dataFolder, ec);
  if (ec) return {};
  fs::path target = fs::weakly_canonical(_file.is_absolute() ? _file : base / _file, ec);
  if (ec || !Inside(target, base)) return {};
  return target;
}

// Size and modification time stand in for the contents: a 512-byte file gives "512@" and its time.
// The stamp is empty for network sources and for a file that cannot be examined.
std::string CurlRemoteConfigService::SourceStamp() const {
  if (_network) return {};
  fs::path file = ResolveFile();
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec) return {};
  auto time = fs::last_write_time(file, ec);
  if (ec) return {};
  return std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count());
}

// ---- the cache file ----
//   {"source": URL, "stamp": ..., "fetched": {...}, "fetchTime": unix-ms, "active": {...},
//    "activeTime": unix-ms, "networkFetches": [unix-ms, ...]}

void CurlRemoteConfigService::LoadCache() {
  if (_settings.cacheFile.empty()) return;
  auto reject = [&](const std::string& why) {
    Log::Warning("remote configuration cache " + _settings.cacheFile.string() + ": " + why +
                 "; it is started afresh");
  };
  std::error_code ec;
  // Looks at the link itself, so a dangling link is not taken for a missing cache and goes on to
  // ReadRegularFile.
  if (!fs::exists(fs::symlink_status(_settings.cacheFile, ec))) return;  // none yet
  std::string text;
  try {
    text = ReadRegularFile(_settings.cacheFile, CacheLimit(_settings.maxBytes));
  } catch (const FileRefused& e) {
    return reject(e.what());
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return reject("not a JSON object");
  try {
    // at() throws for a missing key and get<std::string>() for a value that is no text; both end
    // in the catch below.
    auto values = [&](const char* key) {
      Values out;
      for (const auto& [k, v] : doc.at(key).items()) out[k] = v.get<std::string>();
      return out;
    };
    Values fetched = values("fetched"), active = values("active");
    std::vector<TimePoint> fetches;
    for (const auto& t : doc.at("networkFetches")) fetches.push_back(CacheTime(t, "a request time"));
    TimePoint fetchedTime = CacheTime(doc.at("fetchTime"), "\"fetchTime\"");
    TimePoint activeTime = CacheTime(doc.at("activeTime"), "\"activeTime\"");
    std::string source = doc.at("source").get<std::string>(), stamp = doc.at("stamp").get<std::string>();
    // Everything has been read into locals by now, so a damaged cache is dropped whole and the
    // members are never half filled.
    std::lock_guard lock(_mutex);
    _values.fetched = std::move(fetched);
    _values.active = std::move(active);
    _values.fetchedTime = fetchedTime;
    _values.activeTime = activeTime;
    _cachedSource = std::move(source);
    _fetchedStamp = std::move(stamp);
    // Request times outlive the process, so restarting the game does not reset the throttling
    // window.
    _throttle.Restore(std::move(fetches));
  } catch (const nlohmann::json::exception& e) {
    reject(std::string("an entry is missing or of the wrong kind (") + e.what() + ")");
  } catch (const BadCache& e) {
    reject(e.what());
  }
}

// The caller must hold _mutex: this reads the values, the source and the throttle without locking,
// and locking again would deadlock. Only jobs on the worker call it, so the temporary file has one
// writer.
void CurlRemoteConfigService::SaveCache() {
  if (_settings.cacheFile.empty()) return;
  nlohmann::json doc = {{"source", _cachedSource},
                        {"stamp", _fetchedStamp},
                        {"fetched", _values.fetched},
                        {"fetchTime", ToMillis(_values.fetchedTime)},
                        {"active", _values.active},
                        {"activeTime", ToMillis(_values.activeTime)},
                        {"networkFetches", nlohmann::json::array()}};
  for (TimePoint t : _throttle.requests()) doc["networkFetches"].push_back(ToMillis(t));
  // Written beside and renamed over, so a crash leaves the old cache or the new one, never half.
  fs::path temp = _settings.cacheFile;
  temp += ".tmp";
  std::error_code ec;
  fs::remove(temp, ec);  // whatever is there: opening a FIFO left in its place would wait for a reader
  // A failed removal must not count as a failed write, or the rename below would be skipped for
  // it.
  ec.clear();
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc.dump(1);
    out.flush();
    // Turns the stream's state into ec, so write and rename failures share one branch. The block
    // closes the file before the rename.
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) fs::rename(temp, _settings.cacheFile, ec);
  if (ec) {
    fs::remove(temp, ec);
    // Warns at the first failure only; later saves still try to write.
    if (!std::exchange(_cacheWarned, true))
      Log::Warning("remote configuration cache " + _settings.cacheFile.string() +
                   " cannot be written; fetched values last for this run only");
  }
}

}  // namespace engine
