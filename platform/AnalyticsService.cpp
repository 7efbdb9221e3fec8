// The analytics accessor and the local JSON-lines sink.
// Lines are flushed one by one so that a crash loses at most the line being written.
#include "platform/AnalyticsService.h"

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <thread>

#include "engine/log/Log.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine {
namespace {

// Stands in until a real service is installed: analytics must never be a reason to crash.
class NullAnalyticsService : public IAnalyticsService {
 public:
  void SetUserProperty(std::string_view, std::string_view) override {}
  void LogEvent(std::string_view) override {}
  void LogEvent(std::string_view, const std::vector<AnalyticsParameter>&) override {}
  void LogEvent(std::string_view, std::string_view, int64_t) override {}
  void LogEvent(std::string_view, std::string_view, std::string_view) override {}
};

NullAnalyticsService gNullService;
// Atomic because ad-SDK worker threads read it while the program may be installing a service.
std::atomic<IAnalyticsService*> gService{nullptr};

// Wall-clock time, so "t" can step back when the system clock is set; the order of lines in the
// file is the order of writing.
int64_t UnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ordered_json keeps the parameters in the order the game gave them.
using Json = nlohmann::ordered_json;

// Callers add "value" or "params" after these three keys, and ordered_json writes them in that
// order. The time is taken before WriteLine locks, so lines from two threads may land with "t"
// slightly out of order.
Json Line(std::string_view kind, std::string_view name) {
  Json line;
  line["t"] = UnixMillis();
  line["kind"] = kind;
  line["name"] = name;
  return line;
}

// Text from the game may hold broken UTF-8 (player names, network names); replace it, don't throw.
std::string Dump(const Json& line) { return line.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

void AnalyticsService::Use(IAnalyticsService* service) { gService = service; }

IAnalyticsService& AnalyticsService::Current() {
  // Loaded once into a local: a second load after the null test could see a nullptr that Use()
  // stored in between.
  IAnalyticsService* service = gService;
  return service ? *service : gNullService;
}

// The initialiser saves the old service before the body replaces it. Nested scopes must end in
// reverse order, or an inner service is put back after its own scope has ended.
ScopedAnalyticsService::ScopedAnalyticsService(IAnalyticsService& service) : _previous(gService) {
  gService = &service;
}
ScopedAnalyticsService::~ScopedAnalyticsService() { gService = _previous; }

LocalAnalyticsSink::LocalAnalyticsSink(std::filesystem::path file, bool failDependencyCheck)
    : _file(std::move(file)), _failDependencyCheck(failDependencyCheck) {
  std::error_code ec;
  // A bare file name has no parent to create. The error code is dropped because a folder that
  // could not be made shows up as a failed open just below.
  if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
  // Append mode keeps the lines of earlier runs.
  _out.open(_file, std::ios::out | std::ios::app | std::ios::binary);
  if (!_out) ReportFailure("cannot be opened for writing");
}

void LocalAnalyticsSink::SetUserProperty(std::string_view name, std::string_view value) {
  Json line = Line("user_property", name);
  line["value"] = value;
  WriteLine(Dump(line));
}

// The empty list still writes "params": {}, so event lines have the same shape with or without
// parameters.
void LocalAnalyticsSink::LogEvent(std::string_view name) { WriteEvent(name, {}); }

void LocalAnalyticsSink::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  WriteEvent(name, parameters);
}

void LocalAnalyticsSink::LogEvent(std::string_view name, std::string_view parameterName,
                                  int64_t parameterValue) {
  WriteEvent(name, {AnalyticsParameter(std::string(parameterName), parameterValue)});
}

void LocalAnalyticsSink::LogEvent(std::string_view name, std::string_view parameterName,
                                  std::string_view parameterValue) {
  WriteEvent(name, {AnalyticsParameter(std::string(parameterName), std::string(parameterValue))});
}

DependencyStatus LocalAnalyticsSink::CheckDependencies() {
  if (_failDependencyCheck) return DependencyStatus::UnavailableOther;
  {
    // Held just long enough to read the flag, so the disk probe below does not hold up threads
    // that are logging.
    std::lock_guard lock(_mutex);
    if (_failed) return DependencyStatus::UnavailableOther;
  }
  // A file that opened once says little about the folder now: it must still take a new file.
  namespace fs = std::filesystem;
  fs::path folder = _file.has_parent_path() ? _file.parent_path() : fs::path(".");
  std::hash<std::thread::id> hash;
  // The thread's hash in the name keeps checks on different threads from sharing one probe file.
  fs::path probe = folder / (".analytics_probe_" + std::to_string(hash(std::this_thread::get_id())));
  bool writable = false;
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "probe";
    // The few bytes sit in the stream's buffer until this flush, so a full disk becomes visible
    // here and not at the << above.
    out.flush();
    writable = static_cast<bool>(out);
  }
  std::error_code ec;
  fs::remove(probe, ec);
  return writable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
}

// Looks in memory, then in the file, then makes a new token. The lock is held throughout, so two
// first callers cannot each make a different one.
std::string LocalAnalyticsSink::MessagingToken() {
  std::lock_guard lock(_tokenMutex);
  if (!_token.empty()) return _token;
  std::filesystem::path file = (_file.has_parent_path() ? _file.parent_path() : ".") / "messaging_token";
  {
    std::ifstream in(file);
    std::string stored;
    // Only exactly 32 lowercase hex digits count; a cut-off or edited file is treated as having no
    // token and is overwritten below. Reading with >> stops at the newline that ends the stored
    // token.
    if (in >> stored && stored.size() == 32 && stored.find_first_not_of("0123456789abcdef") == std::string::npos) {
      _token = stored;
      return _token;
    }
  }
  std::random_device device;
  static const char* hex = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 4; ++i) {
    // Four draws of eight digits give the 32 characters checked above. Digits come out lowest
    // first: bits 0x1234ABCD adds "dcba4321".
    uint32_t bits = device();
    for (int j = 0; j < 8; ++j, bits >>= 4) token += hex[bits & 15];
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << token << '\n';
  out.flush();
  // _token stays empty here, so a later call tries again. A token that was not stored would differ
  // on the next run, so none is handed out.
  if (!out) {
    Log::Warning("messaging token file " + file.string() + " cannot be written; no token this run");
    return {};
  }
  _token = token;
  return _token;
}

void LocalAnalyticsSink::SubscribeTokenReceived(std::function<void(const std::string& token)> handler) {
  if (!handler) return;
  // Fetched on the caller's thread, which may touch the disk; only the handler call goes to the
  // main thread. Without a token the handler is not called at all.
  std::string token = MessagingToken();
  if (token.empty()) return;
  MainThreadDispatcher::Post([handler = std::move(handler), token] { handler(token); });
}

void LocalAnalyticsSink::WriteAttribution(std::string_view name,
                                          const std::map<std::string, std::string>& values) {
  Json line = Line("attribution", name);
  Json params = Json::object();
  for (const auto& [key, value] : values) params[key] = value;
  line["params"] = std::move(params);
  WriteLine(Dump(line));
}

void LocalAnalyticsSink::WriteEvent(std::string_view name,
                                    const std::vector<AnalyticsParameter>& parameters) {
  Json line = Line("event", name);
  Json params = Json::object();
  // Each value keeps its own JSON type: the integer 5 becomes 5, the text "5" stays "5". A
  // repeated name overwrites the earlier value.
  for (const AnalyticsParameter& p : parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  line["params"] = std::move(params);
  WriteLine(Dump(line));
}

void LocalAnalyticsSink::WriteLine(const std::string& line) {
  std::lock_guard lock(_mutex);
  // After the first failure nothing is tried again, even if the disk recovers during the run.
  if (_failed) return;
  _out << line << '\n';
  _out.flush();
  if (!_out) ReportFailure("could not be written");
}

// Called with _mutex held (or from the constructor, before any other thread can see the sink).
void LocalAnalyticsSink::ReportFailure(std::string_view what) {
  if (_failed) return;
  _failed = true;
  Log::Warning("analytics file " + _file.string() + " " + std::string(what) + "; analytics are dropped");
}

}  // namespace engine
