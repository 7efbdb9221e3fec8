// Deployment configuration: the mediation SDK key, ad unit ids, the second network's app-open ids
// and the attribution ids, read from data/app_config.json. Each store build ships its own file;
// nothing here is a constant of the code.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class AppConfig {
 public:
  // Reads the file; throws engine::DataError naming the file and the entry that is missing or of
  // the wrong kind. The values stay in force until the next Load.
  static void Load(const std::filesystem::path& file);
  // The file's whole contents, for the sections other services read ("remoteConfig", ...).
  static const nlohmann::json& Document();
  static bool Loaded();

  static std::string MaxSdkKey();
  static std::string InterstitialAdUnitId();
  static std::string RewardedAdUnitId();
  static std::string RewardedInterstitialAdUnitId();
  static std::string BannerAdUnitId();
  static std::string MRecAdUnitId();
  static std::string AppOpenAdUnitId();
  static std::string AppFlyerDevKey();
  static std::string AppFlyerAppId();
  // Empty when the file has none: start-up then makes no app-open service.
  static const std::vector<std::string>& AdmobOpenAppIds();

  // Back to nothing loaded (tests).
  static void Reset();
};
