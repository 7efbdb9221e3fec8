// What the game asks of advertising: whether a rewarded video is ready, and to show one and hear
// its outcome. Outcomes reach the caller in the frame loop; callers pay only on Finished.
#pragma once

#include <functional>
#include <string>

namespace Vantor::Scripts::Business::Context::AdsClient {

enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

class IAdsClient {
 public:
  virtual ~IAdsClient() = default;
  virtual bool IsRewardedVideoReady() const = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  virtual void OnApplicationPause(bool isPause) = 0;
  virtual bool IsRewardedVideoPlacementCapped(const std::string& placementName) const = 0;
  virtual bool IsInterstitialPlacementCapped(const std::string& placementName) const = 0;
  virtual void ShowRewardedVideo(const std::string& placementName, std::function<void(ShowResult)> onRewarded) = 0;
  virtual bool LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& placementName) = 0;
  virtual void ToggleMRec(bool isActive) = 0;
  virtual void ToggleBanner(bool isActive) = 0;
};

// The client the game talks to: one put in with Use (tests), else the live MaxAdsClient, else
// NoAdsClient.
class AdsClients {
 public:
  static IAdsClient& Current();
  static void Use(IAdsClient* client);  // not owned; nullptr restores NoAdsClient
};

// A client with nothing to show, as the real one is before its SDK is up: every rewarded
// request fails at once.
class NoAdsClient : public IAdsClient {
 public:
  bool IsRewardedVideoReady() const override { return false; }
  bool IsInterstitialLoaded() const override { return false; }
  void OnApplicationPause(bool) override {}
  bool IsRewardedVideoPlacementCapped(const std::string&) const override { return false; }
  bool IsInterstitialPlacementCapped(const std::string&) const override { return false; }
  void ShowRewardedVideo(const std::string&, std::function<void(ShowResult)> onRewarded) override {
    if (onRewarded) onRewarded(ShowResult::Failed);
  }
  bool LoadInterstitial() override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void ToggleMRec(bool) override {}
  void ToggleBanner(bool) override {}
};

}  // namespace Vantor::Scripts::Business::Context::AdsClient
