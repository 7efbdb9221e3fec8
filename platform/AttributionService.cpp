// The attribution accessor and the local implementation over the analytics sink.
// The accessor is atomic because attribution events may be sent from ad-SDK worker threads.
#include "platform/AttributionService.h"

#include <atomic>

#include "platform/AnalyticsService.h"

namespace engine {
namespace {

class NullAttributionService : public IAttributionService {
 public:
  void SendEvent(std::string_view, const std::map<std::string, std::string>&) override {}
};

NullAttributionService gNullService;
std::atomic<IAttributionService*> gService{nullptr};

}  // namespace

void AttributionService::Use(IAttributionService* service) { gService = service; }

IAttributionService& AttributionService::Current() {
  IAttributionService* service = gService;
  return service ? *service : gNullService;
}

ScopedAttributionService::ScopedAttributionService(IAttributionService& service) : _previous(gService) {
  gService = &service;
}
ScopedAttributionService::~ScopedAttributionService() { gService = _previous; }

void LocalAttribution::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
  _sink.WriteAttribution(name, values);
}

void LocalAttribution::UpdateServerUninstallToken(std::string_view token) {
  _sink.WriteAttribution("uninstall_token", {{"token", std::string(token)}});
}

}  // namespace engine
