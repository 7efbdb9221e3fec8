// The ads client against the local mediation network, on the manual clock, with the network's
// worker thread really delivering: what a rewarded request answers and when, the one-routine-a-frame
// hand-over, the back-off, and revenue to analytics.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Application.h"
#include "game/ads/AdmobAppOpenService.h"
#include "game/ads/MaxAppOpen.h"
#include "game/ads/MaxBackOff.h"
#include "game/ads/MaxBanner.h"
#include "game/ads/MaxInterstitial.h"
#include "game/ads/MaxRewarded.h"
#include "tests/game/ads/AdsFixture.h"

namespace lasso::test {
namespace {

using Vantor::Scripts::Business::Context::AdsClient::BackOffDelay;
using Vantor::Scripts::Business::Context::AdsClient::UseRemoteBoolReader;
using Vantor::Scripts::Business::Context::AdsClient::VideosTurnedOff;

class MaxAdsClientTest : public AdsFixture {
 protected:
  // Results as they reach the game, with the frame each came on.
  struct Heard {
    ShowResult result;
    int64_t frame;
  };
  // The recorder keeps a reference to `into`, so the vector must stay alive for as long as a frame
  // may still deliver a result.
  std::function<void(ShowResult)> Recorder(std::vector<Heard>& into) {
    return [this, &into](ShowResult r) { into.push_back({r, world->clock().frameCount()}); };
  }
  int64_t Frame() const { return world->clock().frameCount(); }
};

TEST_F(MaxAdsClientTest, BeforeTheSdkIsUpARequestFailsInsideTheCall) {
  MaxAdsClient* client = MaxAdsClient::Instance();
  // One frame is 1/60 s and the network's latency is 0.5 s, so the SDK cannot have answered yet.
  world->Frame();  // started: the SDK is asked to initialise
  std::vector<Heard> heard;
  client->ShowRewardedVideo("SkipLevel", Recorder(heard));
  ASSERT_EQ(heard.size(), 1u) << "answered before the request returned";
  EXPECT_EQ(heard[0].result, ShowResult::Failed);
  EXPECT_FALSE(client->LoadInterstitial()) << "no interstitial controller yet";
  EXPECT_FALSE(client->IsRewardedVideoPlacementCapped(""));
  EXPECT_FALSE(client->IsInterstitialPlacementCapped("NextLevel"));
}

// What hears that the remote switch refused a request (the game's note to the player).
class VideosOffListener : public engine::Component {
 public:
  int heard = 0;
  void OnVideosTurnedOff() { ++heard; }

 protected:
  void Awake() override { VideosTurnedOff().Subscribe(this, &VideosOffListener::OnVideosTurnedOff); }
};

TEST_F(MaxAdsClientTest, WithAdsSwitchedOffRemotelyARequestShowsNothingAnswersNothingAndSaysSo) {
  MaxAdsClient* client = ReadyClient();
  auto* listener = world->CreateGameObject("Note")->AddComponent<VideosOffListener>();
  UseRemoteBoolReader([](const std::string& key, bool def) { return key == "isturnonads" ? false : def; });
  engine::LogCapture log;
  bool called = false;
  client->ShowRewardedVideo("X3RewardWin", [&](ShowResult) { called = true; });
  EXPECT_EQ(listener->heard, 1) << "told at once, inside the request";
  Seconds(8);
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_EQ(max->overlay(), nullptr);
  EXPECT_TRUE(client->IsRewardedVideoReady()) << "the ad is still there for the next request";
  EXPECT_EQ(listener->heard, 1);
  // Switched on again, the same request plays and says nothing of the switch.
  UseRemoteBoolReader({});
  max->SetScripted(true);
  max->Script(engine::AdScript::Finish);
  client->ShowRewardedVideo("X3RewardWin", [&](ShowResult) { called = true; });
  Seconds(6);
  EXPECT_TRUE(called);
  EXPECT_EQ(listener->heard, 1);
}

// The shipped deployment has no app-open unit on this network: the client then leaves that
// controller alone, while a rewarded video still stops the second network's app-open ads.
TEST_F(MaxAdsClientTest, AnEmptyAppOpenUnitIdLeavesThisNetworksAppOpenControllerAlone) {
  struct Case {
    const char* name;
    std::string unit;
    bool touched;  // the client sets and clears the controller's CanShow, and starts its loads
  } cases[] = {{"empty, as shipped", "", false}, {"set", "0f1e2d3c4b5a6978", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    engine::LogCapture log;
    MaxAdsClient* client = MaxAdsClient::Instance();
    EXPECT_EQ(client->AppOpenUnitId, "") << "the shipped configuration";
    client->AppOpenUnitId = c.unit;  // before its first frame, where it reads the id
    client = ReadyClient();
    ASSERT_NE(client->appopen(), nullptr) << "made either way";
    EXPECT_EQ(log.Contains("MAX App Open SDK Initialized"), c.touched);
    Seconds(2);  // past the first app-open routine's 1.5 s
    EXPECT_EQ(log.Contains("MAX App Open Load"), c.touched);

    client->appopen()->CanShow = false;
    client->SetLastTimeShowed();
    EXPECT_EQ(client->appopen()->CanShow.load(), c.touched) << "SetLastTimeShowed";

    client->appopen()->CanShow = true;
    auto* admob = AdsClient::Admob::AdmobAppOpenService::Instance();
    admob->CanShow = true;
    max->SetScripted(true);
    max->Script(engine::AdScript::Skip);
    client->ShowRewardedVideo("SkipLevel", nullptr);
    EXPECT_EQ(client->appopen()->CanShow.load(), !c.touched) << "a rewarded request";
    EXPECT_FALSE(admob->CanShow) << "the second network's app-open ads stop either way";
    Seconds(1);

    // Coming back to the game: this network's app-open ads are never displayed.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    world->Frames(10);
    EXPECT_EQ(max->overlay(), nullptr);
  }
}

TEST_F(MaxAdsClientTest, AFinishedVideoPaysOnlyAfterItIsHiddenAndAFrameLater) {
  MaxAdsClient* client = ReadyClient();
  max->SetScripted(true);
  max->Script(engine::AdScript::Finish);
  engine::LogCapture log;
  std::vector<Heard> heard;
  client->ShowRewardedVideo("X3RewardWin", Recorder(heard));
  EXPECT_TRUE(heard.empty()) << "never inside the call when an ad shows";
  EXPECT_TRUE(log.Contains("<color=green>Show Video Reward</color>"));
  EXPECT_FALSE(AdsClient::Admob::AdmobAppOpenService::Instance()->CanShow)
      << "no app-open ad after a rewarded one";
  Seconds(5.5f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].result, ShowResult::Finished);
  for (const char* line : {"Rewarded ad displayed", "Rewarded ad revenue paid", "Rewarded ad received reward",
                           "Rewarded ad dismissed"})
    EXPECT_TRUE(log.Contains(line)) << line;
  // The impression's revenue reached analytics as the format's lower-case name.
  bool revenue = false;
  // All four texts must stand in the same journal entry; the flag then gathers over the entries,
  // so the position of the event does not matter.
  for (const std::string& sent : analytics->services.Journal())
    revenue |= sent.find("ad_impression_tamber") != std::string::npos &&
               sent.find("ad_format:text=rewarded") != std::string::npos &&
               sent.find("ad_platform:text=max") != std::string::npos &&
               sent.find("Lasso House Ads") != std::string::npos;
  EXPECT_TRUE(revenue);
}

TEST_F(MaxAdsClientTest, ClosedBeforeTheRewardIsSkippedAndANewAdLoads) {
  MaxAdsClient* client = ReadyClient();
  max->SetScripted(true);
  max->Script(engine::AdScript::Skip);
  std::vector<Heard> heard;
  client->ShowRewardedVideo("SkipLevel", Recorder(heard));
  // One second holds both the skip and the reload, which takes half a second of latency.
  Seconds(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].result, ShowResult::Skipped);
  EXPECT_TRUE(client->IsRewardedVideoReady()) << "the next ad loaded after the hidden event";
}

TEST_F(MaxAdsClientTest, ADisplayFailureDeliversFailedThroughTheQueue) {
  MaxAdsClient* client = ReadyClient();
  max->SetScripted(true);
  max->Script(engine::AdScript::Fail);
  std::vector<Heard> heard;
  client->ShowRewardedVideo("SkipLevel", Recorder(heard));
  // Unlike a request made before the SDK is up, which is answered inside the call, this failure is
  // known only once the ad tries to display, so it arrives in a later frame.
  EXPECT_TRUE(heard.empty());
  Seconds(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].result, ShowResult::Failed);
}

// A second request while the first one's ad is up must neither take that ad's result nor leave the
// first caller without one.
TEST_F(MaxAdsClientTest, EachRequestsResultReachesItsOwnCallerOnce) {
  struct Case {
    const char* when;
    double after;  // game seconds after the first request
  } cases[] = {{"just after the first ad came up", 1.0 / 60}, {"near the first ad's end", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    MaxAdsClient* client = ReadyClient();
    max->SetScripted(true);
    max->Script(engine::AdScript::Finish);
    std::vector<Heard> first, second;
    client->ShowRewardedVideo("X3RewardWin", Recorder(first));
    Seconds(c.after);
    // The ad is on screen, so the controller is asked directly (the client would answer Failed at once).
    client->rewarded()->ShowRewardedAd("SkipLevel", Recorder(second));
    Seconds(8);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].result, ShowResult::Finished) << "the first ad's reward, to its own caller";
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].result, ShowResult::Failed) << "an ad of its own could not be shown";
  }
}

TEST_F(MaxAdsClientTest, TwoDeliveriesOfOneFrameReachTheGameOnTwoFramesInOrder) {
  MaxAdsClient* client = ReadyClient();
  std::vector<std::pair<int, int64_t>> ran;
  // Waits one frame before recording, so a routine started in frame N notes N + 1. The coroutine
  // reaches its captures through this lambda object, which therefore has to outlive the routines
  // made from it; `id` is a parameter and is kept in the coroutine itself.
  auto delivery = [&](int id) -> engine::Routine {
    co_await engine::NextFrame{};
    ran.push_back({id, Frame()});
  };
  // From the network's thread, as the SDK's handlers do.
  max->worker().Post(0, [&] {
    client->Enqueue(delivery(1));
    client->Enqueue(delivery(2));
  });
  // Both routines are queued by the worker, but the frame starts one and leaves the other waiting.
  world->Frame();
  EXPECT_EQ(client->queuedRoutines(), 1u) << "one routine started this frame";
  world->Frames(3);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0].first, 1);
  EXPECT_EQ(ran[1].first, 2);
  // Both wait equally long after starting, so the gap of one frame between the records is the gap
  // between their starts.
  EXPECT_EQ(ran[1].second, ran[0].second + 1);
}

TEST_F(MaxAdsClientTest, RoutinesHandedOverFromAnotherThreadAllRunInOrderOneAFrame) {
  MaxAdsClient* client = ReadyClient();
  engine::AdNetworkPump::SetLockstep(false);
  std::vector<int> ran;
  auto step = [&](int id) -> engine::Routine {
    ran.push_back(id);
    co_return;
  };
  constexpr int kCount = 200;
  std::atomic<bool> done{false};
  std::thread sdk([&] {
    for (int i = 0; i < kCount; ++i) client->Enqueue(step(i));
    done = true;
  });
  // However long the thread takes to hand them over, once it has, each frame runs one.
  int framesSinceAllHandedOver = 0;
  while (ran.size() < static_cast<size_t>(kCount) && framesSinceAllHandedOver <= kCount) {
    const bool allHandedOver = done;
    size_t before = ran.size();
    world->Frame();
    EXPECT_LE(ran.size(), before + 1) << "at most one routine a frame";
    if (allHandedOver)
      ++framesSinceAllHandedOver;
    else
      std::this_thread::yield();
  }
  sdk.join();
  engine::AdNetworkPump::SetLockstep(true);
  ASSERT_EQ(ran.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(ran[i], i);
}

TEST_F(MaxAdsClientTest, FailedLoadsBackOffTwoFourEightSixteenThenSixteenAndASuccessResets) {
  // Set before the client exists, so that its very first load already fails.
  UseFill(0);
  MaxAdsClient* client = MaxAdsClient::Instance();
  world->Frame();
  const std::string unit = client->RewardedAdUnitId;
  // Game time of each rewarded load request: the first, then one after each failure.
  std::vector<float> at;
  int seen = 0;
  // The limit is 80 s of frames. Six requests need about 50 s: waits of 2 + 4 + 8 + 16 + 16 = 46
  // s, five latencies of 0.5 s between them, and the start-up.
  for (int frame = 0; frame < 60 * 80; ++frame) {
    // The counter is polled once a frame, so a request is timed to within a frame of when it was
    // made.
    if (int n = max->loadsRequested(unit); n > seen) {
      seen = n;
      at.push_back(world->clock().time());
    }
    if (at.size() == 6) break;
    world->Frame();
  }
  ASSERT_EQ(at.size(), 6u);
  EXPECT_EQ(BackOffDelay(6), 16) << "and so on";
  // Each gap is the load's latency plus the back-off (give or take two frames of hand-over).
  const float expected[] = {2, 4, 8, 16, 16};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(at[i + 1] - at[i], kLatency + expected[i], 0.05f) << "failure " << i + 1;
  UseFill(1);
  // Covers the worst case: the sixth request still fails after 0.5 s, the client waits 16 s, and
  // the next load takes another 0.5 s, 17 s in all.
  Seconds(17 + kLatency);
  EXPECT_TRUE(client->IsRewardedVideoReady());
  EXPECT_EQ(client->rewarded()->retryAttempt(), 0);
}

TEST_F(MaxAdsClientTest, ABackOffReloadWaitsWhileGameTimeStands) {
  UseFill(0);
  MaxAdsClient* client = MaxAdsClient::Instance();
  // The SDK takes 0.5 s to come up and the load 0.5 s to fail, so the reload is due about 3 s in
  // and this stops at 1.2 s.
  Seconds(2 * kLatency + 0.2f);  // first load failed: a reload 2 s of game time away
  const int loads = max->loadsRequested(client->RewardedAdUnitId);
  world->clock().timeScale = 0;
  // These are 600 frames. They still run, but game time does not advance, so the wait of 2 s must
  // not run out.
  Seconds(10);
  EXPECT_EQ(max->loadsRequested(client->RewardedAdUnitId), loads);
  world->clock().timeScale = 1;
  // No more than the full 2 s can be left of the wait, so 2.1 s is enough once time moves again.
  Seconds(2.1f);
  EXPECT_GT(max->loadsRequested(client->RewardedAdUnitId), loads);
}

TEST_F(MaxAdsClientTest, LoadInterstitialStartsOneLoadAndRefusesWhileItIsInFlight) {
  MaxAdsClient* client = ReadyClient();
  const int loads = max->loadsRequested(client->InterstitialAdUnitId);
  EXPECT_EQ(loads, 1) << "the controller's own first load";
  EXPECT_FALSE(client->LoadInterstitial()) << "the first one is loaded and unshown";
  EXPECT_FALSE(client->LoadInterstitial());
  EXPECT_EQ(max->loadsRequested(client->InterstitialAdUnitId), 1);
  // Nothing this client does puts an interstitial or a banner on screen.
  client->ShowInterstitial("NextLevel");
  client->ToggleBanner(true);
  // Half a second of frames, so that an ad shown late would be seen too.
  world->Frames(30);
  EXPECT_EQ(max->overlay(), nullptr);
  EXPECT_FALSE(max->IsBannerVisible(client->BannerAdUnitId));
}

// The banner and the MRec share their wiring: each logs its own format's events under its own name
// and shows or hides its own view.
TEST_F(MaxAdsClientTest, TheBannerAndTheMrecEachHearTheirOwnViewAndShowIt) {
  const std::string mrecUnit = "1a2b3c4d5e6f7081";
  struct Case {
    const char* name;
    double fill;
    std::vector<std::string> lines;
  } cases[] = {{"filled", 1, {"Banner ad loaded", "MRec ad loaded"}},
               {"no fill",
                0,
                {"Banner ad failed to load with error code: NoFill",
                 "MRec ad failed to load with error code: NoFill"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UseFill(c.fill);
    engine::LogCapture log;
    MaxAdsClient* client = MaxAdsClient::Instance();
    client->MRecAdUnitId = mrecUnit;  // off in the shipped configuration
    Seconds(2 * kLatency + 0.2f);
    ASSERT_NE(client->banner(), nullptr);
    for (const std::string& line : c.lines) EXPECT_EQ(log.Count(line), 1) << line;
    client->ToggleMRec(true);
    EXPECT_TRUE(max->IsMRecVisible(mrecUnit));
    EXPECT_FALSE(max->IsBannerVisible(client->BannerAdUnitId)) << "each toggles its own view";
    client->banner()->ToggleBannerVisibility(true);
    EXPECT_TRUE(max->IsBannerVisible(client->BannerAdUnitId));
    client->ToggleMRec(false);
    EXPECT_FALSE(max->IsMRecVisible(mrecUnit));
    EXPECT_TRUE(max->IsBannerVisible(client->BannerAdUnitId));
  }
}

}  // namespace
}  // namespace lasso::test
