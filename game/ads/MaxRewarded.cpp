/*
 * Configures the shared rewarded controller for rewarded videos by passing it a table of SDK
 * calls, names and flags.
 */
#include "game/ads/MaxRewarded.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

namespace {
// The event text must stay equal to Analytics::MONETIZE_SHOW_VIDEO_REWARD, because LogMonetize
// compares against it to send rewarded_video_show as well.
const RewardedFormat kRewarded{&engine::MaxSdk::Rewarded,         &engine::MaxSdk::LoadRewardedAd,
                               &engine::MaxSdk::IsRewardedAdReady, &engine::MaxSdk::ShowRewardedAd,
                               "Rewarded",                         "monetize_show_video_reward",
                               true};
}  // namespace

MaxRewarded::MaxRewarded(std::string rewardedAdUnitId, MaxAdsClient& adsClient)
    : MaxRewardedFormat(std::move(rewardedAdUnitId), adsClient, kRewarded) {}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
