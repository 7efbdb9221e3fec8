/*
 * Configures the shared rewarded controller for the rewarded-interstitial format; the behaviour
 * comes from the base, and the table picks the SDK calls, the log words and the analytics event.
 */
#include "game/ads/MaxRewardedInterstitial.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

namespace {
// The event name matches neither name that LogMonetize tests, so a show logs its location but
// sends no show event and nothing to attribution.
const RewardedFormat kRewardedInterstitial{&engine::MaxSdk::RewardedInterstitial,
                                           &engine::MaxSdk::LoadRewardedInterstitialAd,
                                           &engine::MaxSdk::IsRewardedInterstitialAdReady,
                                           &engine::MaxSdk::ShowRewardedInterstitialAd,
                                           "Rewarded interstitial",
                                           "monetize_show_interstitial_reward",
                                           false};
}  // namespace

MaxRewardedInterstitial::MaxRewardedInterstitial(std::string rewardedInterstitialAdUnitId, MaxAdsClient& adsClient)
    : MaxRewardedFormat(std::move(rewardedInterstitialAdUnitId), adsClient, kRewardedInterstitial) {}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
