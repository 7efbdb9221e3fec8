// The remote-configuration service of this machine: a flat JSON object of values fetched with libcurl
// from the deployment's URL, "file:NAME" inside the game's data folder (the offline default) or
// "https://..." in production. Fetched and activated values are cached in a file of the player's data
// folder with their fetch time, so the cache lifetime holds across launches.
//
// Rules of the source:
//  - the body must be a JSON object whose values are texts, numbers or booleans (each kept as text),
//    at most `maxBytes` long, answered with a 2xx status within `timeout`; anything else fails the fetch;
//  - TLS certificates are checked as curl does by default (never switched off); redirects only to https;
//  - at most `throttleFetches` requests reach a network source per `throttleWindow`; further fetches
//    fail as throttled until the oldest of them leaves the window. A file source is never throttled;
//    a file that changed since it was cached is read again, so an edit shows at the next launch;
//  - a file source or a cache that is not a regular file (a FIFO, a device) is refused unopened, and a
//    cache's times must be whole milliseconds from 1970 to 2200; request times later than an hour
//    past the clock are dropped, so an edited cache cannot throttle the game for ever.
// Everything that touches the source or the cache runs on one worker thread, in request order.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <thread>

#include "platform/FetchThrottle.h"
#include "platform/RemoteConfigService.h"

namespace engine {

struct RemoteConfigSettings {
  std::string url;                   // "file:NAME" (data folder) or "https://…"
  std::filesystem::path dataFolder;  // the game's data folder, where file: URLs point
  std::filesystem::path cacheFile;   // in the player's data folder, beside the progress
  std::chrono::milliseconds timeout{10000};            // the whole request, connect included
  size_t maxBytes = 256 * 1024;                        // longest body accepted
  int throttleFetches = 5;                             // network requests allowed …
  std::chrono::seconds throttleWindow{3600};           // … within this long
  std::chrono::seconds defaultCacheExpiration{12 * 3600};  // FetchAsync() without a lifetime
  // Plain http, to 127.0.0.1, localhost or [::1] only: the tests' local server. Never from data.
  bool allowLoopbackHttp = false;
  // The wall clock; tests move it to pass cache lifetimes and throttling windows.
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

  // The "remoteConfig" section of the deployment configuration: "url" (required), and optionally
  // "timeoutSeconds", "maxBytes", "throttleFetches", "throttleWindowSeconds",
  // "defaultCacheSeconds". Throws DataError naming `where` and the entry that is wrong.
  static RemoteConfigSettings FromJson(const nlohmann::json& section, const std::string& where);
};

class CurlRemoteConfigService : public IRemoteConfigService {
 public:
  // Checks the URL (throws DataError for another scheme or a file outside the data folder) and
  // reads the cache file; a cache that cannot be read is reported once and started afresh.
  explicit CurlRemoteConfigService(RemoteConfigSettings settings);
  ~CurlRemoteConfigService() override;
  CurlRemoteConfigService(const CurlRemoteConfigService&) = delete;
  CurlRemoteConfigService& operator=(const CurlRemoteConfigService&) = delete;

  std::shared_future<void> FetchAsync(std::chrono::seconds cacheExpiration) override;
  std::shared_future<void> FetchAsync() override;
  std::shared_future<bool> ActivateAsync() override;
  std::shared_future<void> SetDefaultsAsync(std::map<std::string, ConfigDefault> defaults) override;
  ConfigValue GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  ConfigInfo Info() const override;
  void Shutdown() override;

  // Requests that reached the source (network or file) since this instance was made.
  int SourceRequests() const { return _sourceRequests; }

 private:
  using Values = std::map<std::string, std::string>;
  using TimePoint = ConfigInfo::TimePoint;

  // Work for the worker thread: run(false) does it, run(true) answers it as canceled.
  using Job = std::function<void(bool canceled)>;
  void Post(Job job);
  void WorkerLoop();

  void Fetch(std::chrono::seconds cacheExpiration);  // on the worker; throws on failure
  std::string Download();                            // on the worker; throws RemoteConfigError
  // The file a file: URL names, resolved through links; empty when it leads out of the data folder.
  std::filesystem::path ResolveFile() const;
  std::string SourceStamp() const;  // a file's size and time; empty for the network
  void LoadCache();
  void SaveCache();  // called with _mutex held

  RemoteConfigSettings _settings;
  std::string _resolvedUrl;       // what curl is given
  bool _network = false;          // http(s): throttled; file: never
  std::filesystem::path _file;    // of a file: URL, as written (relative to the data folder or absolute)

  mutable std::mutex _mutex;  // guards everything below it up to the worker's own fields
  RemoteConfigValues _values;
  std::string _fetchedStamp;            // the source's stamp when _fetched was read
  std::string _cachedSource;            // the URL the cache was filled from
  FetchThrottle _throttle{_settings.throttleFetches, _settings.throttleWindow};  // network requests
  ConfigInfo _info;
  int _outstandingFetches = 0;
  bool _cacheWarned = false;  // a cache that cannot be written is reported once

  std::mutex _queueMutex;  // guards _queue and _stopping
  std::condition_variable _wake;
  std::deque<Job> _queue;
  bool _stopping = false;
  std::atomic<bool> _abort{false};  // the transfer under way gives up at its next progress call
  std::atomic<int> _sourceRequests{0};
  std::thread _worker;
};

}  // namespace engine
