/*
 * Runs the load, show and reload cycle of one ad unit, reaching the SDK through the member
 * pointers in the format table. SDK events update the atomics and queue routines on the client;
 * callers' callbacks run only inside those routines, a frame later. Show reserves _shownFor, the
 * hidden or display-failed event queues ShownAdResult, and that routine frees the place for the
 * next request.
 */
#include "game/ads/MaxRewardedFormat.h"

#include <utility>

#include "engine/log/Log.h"
#include "game/ads/MaxAdsClient.h"
#include "game/ads/MaxBackOff.h"
#include "game/analytics/Analytics.h"

namespace Vantor::Scripts::Business::Context::AdsClient {

namespace {

// The caller's result on the next frame, as every result reaches the game.
engine::Routine Deliver(std::function<void(ShowResult)> onRewarded, ShowResult result) {
  // The callback came by value, so the coroutine frame keeps it alive across this wait.
  co_await engine::NextFrame{};
  if (onRewarded) onRewarded(result);
}

}  // namespace

MaxRewardedFormat::MaxRewardedFormat(std::string adUnitId, MaxAdsClient& adsClient, const RewardedFormat& format)
    : _adUnitId(std::move(adUnitId)), _adsClient(adsClient), _format(format) {
  engine::MaxFullscreenEvents& events = Sdk().*_format.events;
  _subscriptions.push_back(events.OnAdLoadedEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
    Log("ad loaded");
    if (_format.loadIsFresh) _adsClient.SetLastTimeShowed();
    // Restarts the back-off: the next failed load counts as attempt 1 again.
    _retryAttempt = 0;
  }));
  _subscriptions.push_back(events.OnAdLoadFailedEvent.Subscribe(
      [this](const std::string&, const engine::MaxErrorInfo& error) { OnLoadFailed(error); }));
  _subscriptions.push_back(events.OnAdDisplayFailedEvent.Subscribe(
      [this](const std::string&, const engine::MaxErrorInfo& error, const engine::MaxAdInfo&) {
        Log("ad failed to display with error code: " + engine::AdErrorCodeName(error.code));
        // Overwrites the pending result too, so a hidden event that follows does not read a stale
        // Finished.
        _showResult = ShowResult::Failed;
        _adsClient.Enqueue(ShownAdResult(ShowResult::Failed));
        Load();
      }));
  _subscriptions.push_back(events.OnAdDisplayedEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
    Log("ad displayed");
    _showResult = ShowResult::Skipped;
  }));
  _subscriptions.push_back(events.OnAdClickedEvent.Subscribe(
      [this](const std::string&, const engine::MaxAdInfo&) { Log("ad clicked"); }));
  _subscriptions.push_back(events.OnAdHiddenEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo&) {
    Log("ad dismissed");
    // The result is read now and passed by value, so the load started below cannot change it:
    // Finished if the reward event has come, otherwise Skipped.
    _adsClient.Enqueue(ShownAdResult(_showResult.load()));
    Load();
  }));
  _subscriptions.push_back(events.OnAdReceivedRewardEvent.Subscribe(
      [this](const std::string&, const engine::MaxReward&, const engine::MaxAdInfo&) {
        Log("ad received reward");
        _showResult = ShowResult::Finished;
      }));
  _subscriptions.push_back(events.OnAdRevenuePaidEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo& ad) {
    Log("ad revenue paid");
    _adsClient.TrackAdRevenue(ad);
  }));
  // Comes after all subscriptions, so the outcome of this first load cannot be missed.
  Load();
}

engine::MaxSdk& MaxRewardedFormat::Sdk() const { return _adsClient.sdk(); }

void MaxRewardedFormat::Load() { (Sdk().*_format.load)(_adUnitId); }

void MaxRewardedFormat::Log(const std::string& what) const {
  engine::Log::Info(std::string(_format.name) + " " + what);
}

void MaxRewardedFormat::Show(const std::string& placementName, std::function<void(ShowResult)> onRewarded) {
  // A refused request starts no load; the constructor, the closing events and the back-off keep
  // that going.
  if (_shownFor || !(Sdk().*_format.isReady)(_adUnitId)) {
    _adsClient.Enqueue(Deliver(std::move(onRewarded), ShowResult::Failed));
    return;
  }
  // An empty callback still holds the place of the ad on screen.
  _shownFor = onRewarded ? std::move(onRewarded) : [](ShowResult) {};
  // Clears what the previous ad left, such as Finished, before the SDK can report on this one.
  _showResult = ShowResult::Skipped;
  (Sdk().*_format.show)(_adUnitId);
  // Counts the request to show, so an ad that later fails to display has been logged as well.
  Analytics::LogMonetize(_format.monetizeEvent, placementName);
}

// Runs in the frame loop: the ad's result goes to the request that showed it, and only once (a
// display failure followed by a hidden event delivers nothing the second time).
engine::Routine MaxRewardedFormat::ShownAdResult(ShowResult result) {
  co_await engine::NextFrame{};
  // The exchange empties _shownFor before the callback runs, so the callback may itself call Show
  // for another ad.
  if (auto onRewarded = std::exchange(_shownFor, nullptr)) onRewarded(result);
}

void MaxRewardedFormat::OnLoadFailed(const engine::MaxErrorInfo& error) {
  Log("ad failed to load with error code: " + engine::AdErrorCodeName(error.code));
  // The increment comes first: the first failure after a good load passes 1 to BackOffDelay, the
  // second passes 2.
  const float delay = BackOffDelay(++_retryAttempt);
  // The queued routine holds this, so the controller must outlive it.
  _adsClient.Enqueue(BackOffReload(delay, [this] { Load(); }));
}

}  // namespace Vantor::Scripts::Business::Context::AdsClient
