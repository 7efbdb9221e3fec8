// The attribution service (install and in-app event attribution for ad campaigns).
// IAttributionService is the contract, AttributionService the process-wide accessor, LocalAttribution
// the implementation of this machine, which writes into the analytics JSON-lines file.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class LocalAnalyticsSink;

class IAttributionService {
 public:
  virtual ~IAttributionService() = default;
  // An in-app event with its values (text keys and text values, as the attribution service takes them).
  virtual void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
  // The messaging token the service's server uses to tell that the app was uninstalled.
  virtual void UpdateServerUninstallToken(std::string_view token) { (void)token; }
};

class AttributionService {
 public:
  // The service is not owned and must outlive its use; nullptr goes back to one that drops everything.
  static void Use(IAttributionService* service);
  static IAttributionService& Current();
};

// Installs a service for the lifetime of a scope (tests), restoring the previous one after.
class ScopedAttributionService {
 public:
  explicit ScopedAttributionService(IAttributionService& service);
  ~ScopedAttributionService();
  ScopedAttributionService(const ScopedAttributionService&) = delete;
  ScopedAttributionService& operator=(const ScopedAttributionService&) = delete;

 private:
  IAttributionService* _previous;
};

// Attribution events as lines of kind "attribution" in the analytics file; the sink must outlive it.
class LocalAttribution : public IAttributionService {
 public:
  explicit LocalAttribution(LocalAnalyticsSink& sink) : _sink(sink) {}
  void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override;
  // An attribution line "uninstall_token" with the token as its "token" value.
  void UpdateServerUninstallToken(std::string_view token) override;

 private:
  LocalAnalyticsSink& _sink;
};

}  // namespace engine
