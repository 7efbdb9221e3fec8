// The analytics accessor and the local JSON-lines sink.
// Lines are flushed one by one so that a crash loses at most the line being written.
#include "engine/services/AnalyticsService.h"

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/Log.h"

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

int64_t UnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ordered_json keeps the parameters in the order the game gave them.
using Json = nlohmann::ordered_json;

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
  IAnalyticsService* service = gService;
  return service ? *service : gNullService;
}

ScopedAnalyticsService::ScopedAnalyticsService(IAnalyticsService& service) : _previous(gService) {
  gService = &service;
}
ScopedAnalyticsService::~ScopedAnalyticsService() { gService = _previous; }

LocalAnalyticsSink::LocalAnalyticsSink(std::filesystem::path file, bool failDependencyCheck)
    : _file(std::move(file)), _failDependencyCheck(failDependencyCheck) {
  std::error_code ec;
  if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
  _out.open(_file, std::ios::out | std::ios::app | std::ios::binary);
  if (!_out) ReportFailure("cannot be opened for writing");
}

void LocalAnalyticsSink::SetUserProperty(std::string_view name, std::string_view value) {
  Json line = Line("user_property", name);
  line["value"] = value;
  WriteLine(Dump(line));
}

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
  return _failDependencyCheck ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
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
  for (const AnalyticsParameter& p : parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  line["params"] = std::move(params);
  WriteLine(Dump(line));
}

void LocalAnalyticsSink::WriteLine(const std::string& line) {
  std::lock_guard lock(_mutex);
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
