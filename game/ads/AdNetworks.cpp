/*
 * Keeps one process-wide state: two non-owned SDK overrides, the option text, the scripted flag
 * and the local networks. Max and Admob return an override if there is one, else the local
 * network, which is built from Settings when first needed. SetOptions and SetScripted store their
 * value for networks still to be made and push it into those that exist.
 */
#include "game/ads/AdNetworks.h"

#include <memory>
#include <stdexcept>

#include "engine/core/DataError.h"
#include "game/ads/AppConfig.h"

namespace {

struct State {
  engine::MaxSdk* max = nullptr;
  engine::AdmobSdk* admob = nullptr;
  std::string options;
  bool scripted = false;
  std::unique_ptr<engine::LocalMaxNetwork> localMax;
  std::unique_ptr<engine::LocalAdmobNetwork> localAdmob;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

engine::AdNetworkSettings AdNetworks::Settings() {
  engine::AdNetworkSettings settings;
  if (AppConfig::Loaded()) {
    // Load accepts no document without an "ads" object, so at cannot fail once Loaded is true.
    const nlohmann::json& ads = AppConfig::Document().at("ads");
    if (auto it = ads.find("network"); it != ads.end()) {
      try {
        settings.Apply(*it);
      } catch (const std::invalid_argument& e) {
        // Rethrown as DataError, the type the ad services catch in OnAwake to run without ads.
        throw engine::DataError(std::string("app_config.json ads network: ") + e.what());
      }
    }
  }
  if (!S().options.empty()) settings.ApplyOptions(S().options);
  return settings;
}

engine::LocalMaxNetwork& AdNetworks::LocalMax() {
  if (!S().localMax) {
    S().localMax = std::make_unique<engine::LocalMaxNetwork>(Settings(), 1);
    // Carries over a flag that was set before this network existed.
    S().localMax->SetScripted(S().scripted);
  }
  return *S().localMax;
}

engine::LocalAdmobNetwork& AdNetworks::LocalAdmob() {
  if (!S().localAdmob) {
    S().localAdmob = std::make_unique<engine::LocalAdmobNetwork>(Settings(), 2);
    S().localAdmob->SetScripted(S().scripted);
  }
  return *S().localAdmob;
}

engine::MaxSdk& AdNetworks::Max() { return S().max ? *S().max : LocalMax(); }
engine::AdmobSdk& AdNetworks::Admob() { return S().admob ? *S().admob : LocalAdmob(); }

// The ad services keep the SDK pointer they fetch in OnAwake, so a swap made later does not reach
// them.
void AdNetworks::Use(engine::MaxSdk* max, engine::AdmobSdk* admob) {
  S().max = max;
  S().admob = admob;
}

void AdNetworks::SetOptions(const std::string& options) {
  engine::AdNetworkSettings check;
  check.ApplyOptions(options);  // throws before anything changes
  // Stored before the calls below, because Settings reads the options from the state.
  S().options = options;
  if (S().localMax) S().localMax->SetSettings(Settings());
  if (S().localAdmob) S().localAdmob->SetSettings(Settings());
}

void AdNetworks::SetScripted(bool scripted) {
  S().scripted = scripted;
  if (S().localMax) S().localMax->SetScripted(scripted);
  if (S().localAdmob) S().localAdmob->SetScripted(scripted);
}
