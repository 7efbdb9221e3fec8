/*
 * Feeds the SDK's MRec calls to the shared ad-view controller as a table of member pointers; the
 * constructor adds no step of its own after the base is built.
 */
#include "game/ads/MaxMrec.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

namespace {
const AdViewFormat kMrec{&engine::MaxSdk::MRec, &engine::MaxSdk::CreateMRec, &engine::MaxSdk::ShowMRec,
                         &engine::MaxSdk::HideMRec, "MRec"};
}  // namespace

MaxMrec::MaxMrec(std::string mRecAdUnitId, engine::MaxAdViewPosition position, MaxAdsClient& adsClient)
    : MaxAdViewFormat(std::move(mRecAdUnitId), position, adsClient, kMrec) {}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
