// Our own mediation network behind the MaxSdk interface: it starts, loads and shows for real on
// this machine. Starting and loading answer after the configured latency with the configured fill;
// a shown full-screen ad is the overlay of AdOverlay, and its events (displayed, revenue, reward,
// hidden) follow what happens on screen. Every event is raised on the network's worker thread.
#pragma once

#include <map>
#include <string>

#include "platform/LocalAdNetwork.h"
#include "platform/MaxSdk.h"

namespace engine {

class LocalMaxNetwork : public MaxSdk, public LocalAdNetwork {
 public:
  static constexpr const char* kNetworkName = "Lasso House Ads";

  explicit LocalMaxNetwork(AdNetworkSettings settings, uint32_t seed = 0)
      : LocalAdNetwork(std::move(settings), seed) {}
  ~LocalMaxNetwork() override;

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  bool IsInitialized() const override;

  void LoadRewardedAd(const std::string& unit) override { Load(Format::Rewarded, unit); }
  bool IsRewardedAdReady(const std::string& unit) const override { return Ready(Format::Rewarded, unit); }
  void ShowRewardedAd(const std::string& unit) override { Show(Format::Rewarded, unit); }
  void LoadRewardedInterstitialAd(const std::string& unit) override {
    Load(Format::RewardedInterstitial, unit);
  }
  bool IsRewardedInterstitialAdReady(const std::string& unit) const override {
    return Ready(Format::RewardedInterstitial, unit);
  }
  void ShowRewardedInterstitialAd(const std::string& unit) override {
    Show(Format::RewardedInterstitial, unit);
  }
  void LoadInterstitial(const std::string& unit) override { Load(Format::Interstitial, unit); }
  bool IsInterstitialReady(const std::string& unit) const override {
    return Ready(Format::Interstitial, unit);
  }
  void ShowInterstitial(const std::string& unit) override { Show(Format::Interstitial, unit); }
  void LoadAppOpenAd(const std::string& unit) override { Load(Format::AppOpen, unit); }
  bool IsAppOpenAdReady(const std::string& unit) const override { return Ready(Format::AppOpen, unit); }
  void ShowAppOpenAd(const std::string& unit) override { Show(Format::AppOpen, unit); }

  void CreateBanner(const std::string& unit, MaxAdViewPosition position) override;
  void SetBannerBackgroundColor(const std::string& unit, Color color) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  void CreateMRec(const std::string& unit, MaxAdViewPosition position) override;
  void ShowMRec(const std::string& unit) override;
  void HideMRec(const std::string& unit) override;

  // What the views hold (no view is drawn while hidden, and the game never shows one).
  bool IsBannerVisible(const std::string& unit) const;
  bool IsMRecVisible(const std::string& unit) const;
  int loadsRequested(const std::string& unit) const;

 private:
  enum class Format { Rewarded, RewardedInterstitial, Interstitial, AppOpen, Banner, MRec };
  struct Unit {
    bool loading = false, loaded = false, showing = false, visible = false;
    int loads = 0;
  };
  static const char* FormatName(Format f);
  MaxFullscreenEvents& EventsOf(Format f);
  MaxAdInfo Info(Format f, const std::string& unit) const;
  void Load(Format f, const std::string& unit);
  // After the latency: draws the fill, marks the unit loaded or not and raises the answer.
  void AnswerLoad(Format f, const std::string& unit, SdkEvent<std::string, MaxAdInfo>& loaded,
                  SdkEvent<std::string, MaxErrorInfo>& failed);
  bool Ready(Format f, const std::string& unit) const;
  void Show(Format f, const std::string& unit);
  void CreateView(Format f, const std::string& unit);
  bool Visible(Format f, const std::string& unit) const;
  std::string Key(Format f, const std::string& unit) const { return std::string(FormatName(f)) + "/" + unit; }

  mutable std::mutex _unitsMutex;
  std::map<std::string, Unit> _units;  // by format and unit id
  std::string _sdkKey;
  bool _initialized = false, _initializing = false;
  bool _fullscreenShowing = false;
};

}  // namespace engine
