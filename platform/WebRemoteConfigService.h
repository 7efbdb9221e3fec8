// The remote-configuration service of the browser build: a flat JSON object of values fetched with
// the browser's fetch (emscripten_fetch) from a URL relative to the page (the page's own origin, by
// default "remote_config.json" beside it) or an absolute https:// one. As on the desktop, fetched
// and activated values are cached in a file of the player's storage with their fetch time, so the
// cache lifetime holds across visits; the body rules are the same (a JSON object of texts, numbers
// and booleans, at most `maxBytes`, a 2xx answer within `timeout`), and so is the throttle: every
// request here goes over the network, the page's own origin too, so at most `throttleFetches` of
// them reach it per `throttleWindow` (their times kept in the cache, across visits).
//
// There are no threads here: a request that needs no transfer (a fresh cache, an activation, the
// defaults) is answered before its call returns, and a transfer is answered by the browser's event
// loop between frames. Nothing here blocks.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/FetchThrottle.h"
#include "platform/RemoteConfigService.h"

namespace engine {

struct WebRemoteConfigSettings {
  std::string url = "remote_config.json";
  std::filesystem::path cacheFile;
  std::chrono::milliseconds timeout{10000};
  size_t maxBytes = 256 * 1024;
  std::chrono::seconds defaultCacheExpiration{12 * 3600};
  int throttleFetches = 5;                    // requests allowed …
  std::chrono::seconds throttleWindow{3600};  // … within this long
};

class WebRemoteConfigService : public IRemoteConfigService {
 public:
  explicit WebRemoteConfigService(WebRemoteConfigSettings settings);
  ~WebRemoteConfigService() override;
  WebRemoteConfigService(const WebRemoteConfigService&) = delete;
  WebRemoteConfigService& operator=(const WebRemoteConfigService&) = delete;

  std::shared_future<void> FetchAsync(std::chrono::seconds cacheExpiration) override;
  std::shared_future<void> FetchAsync() override;
  std::shared_future<bool> ActivateAsync() override;
  std::shared_future<void> SetDefaultsAsync(std::map<std::string, ConfigDefault> defaults) override;
  ConfigValue GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  ConfigInfo Info() const override;
  void Shutdown() override;

  // The browser's answer to the transfer under way (the fetch callbacks).
  void Answered(int status, std::string body);

 private:
  using Values = std::map<std::string, std::string>;
  using TimePoint = ConfigInfo::TimePoint;
  void LoadCache();
  void SaveCache();

  WebRemoteConfigSettings _settings;
  RemoteConfigValues _values;
  std::string _cachedSource;
  FetchThrottle _throttle{_settings.throttleFetches, _settings.throttleWindow};
  ConfigInfo _info;
  bool _stopped = false, _cacheWarned = false;
  struct Transfer;
  std::unique_ptr<Transfer> _transfer;  // the fetch under way and the requests that wait on it
};

}  // namespace engine
