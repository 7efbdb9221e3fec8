/*
 * Parses and checks the JSON into a local Values and moves it over the shared one as the last
 * step, so a Load that throws leaves the earlier configuration in force. The getters read that
 * shared object and give empty texts before the first Load. Document and AdmobOpenAppIds return
 * references into it, so elements reached through them must not be kept across a Load or Reset.
 */
#include "game/ads/AppConfig.h"

#include <fstream>

#include "engine/core/DataError.h"

namespace {

struct Values {
  bool loaded = false;
  // An object rather than null from the start, so Document returns the same kind of value before
  // and after Load.
  nlohmann::json document = nlohmann::json::object();
  std::string maxSdkKey, interstitial, rewarded, rewardedInterstitial, banner, mrec, appOpen;
  std::string appFlyerDevKey, appFlyerAppId;
  std::vector<std::string> admobOpenAppIds;
};

Values& State() {
  static Values values;
  return values;
}

// Returns a required text; an empty one passes, while a missing key or another type throws. With
// where "app_config.json ads" and key "MaxSdkKey" the error begins: app_config.json ads:
// "MaxSdkKey" must be a text.
std::string Text(const nlohmann::json& section, const char* key, const std::string& where) {
  auto it = section.find(key);
  if (it == section.end() || !it->is_string())
    throw engine::DataError(where + ": \"" + key + "\" must be a text (it may be empty)");
  return it->get<std::string>();
}

}  // namespace

void AppConfig::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw engine::DataError(file.string() + ": cannot open the deployment configuration");
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // turns into a DataError naming the file.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw engine::DataError(file.string() + ": not a JSON object");
  const std::string where = file.string();
  // Returns a reference into doc, so doc has to stay in place until the last entry is read.
  auto section = [&](const char* name) -> const nlohmann::json& {
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_object()) throw engine::DataError(where + ": needs an object \"" + name + "\"");
    return *it;
  };
  const nlohmann::json& ads = section("ads");
  const nlohmann::json& attribution = section("attribution");
  Values v;
  v.maxSdkKey = Text(ads, "MaxSdkKey", where + " ads");
  v.interstitial = Text(ads, "InterstitialAdUnitId", where + " ads");
  v.rewarded = Text(ads, "RewardedAdUnitId", where + " ads");
  v.rewardedInterstitial = Text(ads, "RewardedInterstitialAdUnitId", where + " ads");
  v.banner = Text(ads, "BannerAdUnitId", where + " ads");
  v.mrec = Text(ads, "MRecAdUnitId", where + " ads");
  v.appOpen = Text(ads, "AppOpenAdUnitId", where + " ads");
  // The one optional entry: without it the list stays empty, but a single element that is not a
  // text rejects the whole file.
  if (auto it = ads.find("AdmobOpenAppIds"); it != ads.end()) {
    if (!it->is_array()) throw engine::DataError(where + " ads: \"AdmobOpenAppIds\" must be a list of texts");
    for (const auto& id : *it) {
      if (!id.is_string()) throw engine::DataError(where + " ads: \"AdmobOpenAppIds\" must be a list of texts");
      v.admobOpenAppIds.push_back(id.get<std::string>());
    }
  }
  v.appFlyerDevKey = Text(attribution, "AppFlyerDevKey", where + " attribution");
  v.appFlyerAppId = Text(attribution, "AppFlyerAppId", where + " attribution");
  v.document = std::move(doc);
  v.loaded = true;
  State() = std::move(v);
}

const nlohmann::json& AppConfig::Document() { return State().document; }
bool AppConfig::Loaded() { return State().loaded; }
std::string AppConfig::MaxSdkKey() { return State().maxSdkKey; }
std::string AppConfig::InterstitialAdUnitId() { return State().interstitial; }
std::string AppConfig::RewardedAdUnitId() { return State().rewarded; }
std::string AppConfig::RewardedInterstitialAdUnitId() { return State().rewardedInterstitial; }
std::string AppConfig::BannerAdUnitId() { return State().banner; }
std::string AppConfig::MRecAdUnitId() { return State().mrec; }
std::string AppConfig::AppOpenAdUnitId() { return State().appOpen; }
std::string AppConfig::AppFlyerDevKey() { return State().appFlyerDevKey; }
std::string AppConfig::AppFlyerAppId() { return State().appFlyerAppId; }
const std::vector<std::string>& AppConfig::AdmobOpenAppIds() { return State().admobOpenAppIds; }
void AppConfig::Reset() { State() = Values(); }
