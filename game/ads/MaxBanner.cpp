/*
 * Builds the shared ad-view controller with a table of the SDK's banner calls, and adds the one
 * step that banners need beyond it, a see-through background.
 */
#include "game/ads/MaxBanner.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

namespace {
const AdViewFormat kBanner{&engine::MaxSdk::Banner, &engine::MaxSdk::CreateBanner,
                           &engine::MaxSdk::ShowBanner, &engine::MaxSdk::HideBanner, "Banner"};
}  // namespace

MaxBanner::MaxBanner(std::string bannerAdUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient)
    : MaxAdViewFormat(std::move(bannerAdUnitId), position, adsClient, kBanner) {
  // Runs after the base constructor, which supplies both Sdk() and the unit id used here.
  Sdk().SetBannerBackgroundColor(adUnitId(), engine::Color(0, 0, 0, 0));
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
